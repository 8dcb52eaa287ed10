/*
 * Recognizes patent-claim heading lines and keeps two global flags: the switch, set by
 * SetClaimSwitch, gates IsClaimLine, and the claim state is set when IsClaimLine matches and
 * cleared by ResetClaimState or by turning the switch off.
 */
#include "engine/text/claim_line.h"
#include "platform/ascii.h"

#include <cstring>
#include <string_view>

namespace {

bool g_claim_switch = false;
bool g_claim_state = false;

constexpr std::string_view kClaimHeadings[] = {"What is claimed is", "What I claim is",
                                               "What We claim is",   "I claim",
                                               "We claim",           "- claim"};

constexpr size_t kShortestClaimLine = 6;

// The unsigned cast keeps CP949 bytes above 0x7F as text; every control byte counts as blank.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

int32_t IsClaimLine(const char* line) {
  if (!g_claim_switch || !line) return 0;
  std::string_view text(line);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  if (text.size() < kShortestClaimLine) return 0;
  if (text.back() != ':' && text.back() != ';') return 0;
  // Blanks between the phrase and its mark are dropped too, so "We claim ;" matches "We claim".
  text.remove_suffix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  for (std::string_view heading : kClaimHeadings) {
    if (text.size() < heading.size()) continue;
    if (text.substr(text.size() - heading.size()) != heading) continue;
    // The phrase starts a word: "AI claim:" is no heading.
    size_t before = text.size() - heading.size();
    if (before > 0 && ascii::IsLetter(text[before - 1])) continue;
    g_claim_state = true;
    return 1;
  }
  return 0;
}

void SetClaimSwitch(bool on) {
  g_claim_switch = on;
  if (!on) g_claim_state = false;
}

bool ClaimSwitch() { return g_claim_switch; }

bool ClaimState() { return g_claim_state; }

void ResetClaimState() { g_claim_state = false; }
