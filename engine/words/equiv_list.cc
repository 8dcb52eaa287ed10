/*
 * Keeps one process-wide list of equivalent entries in two heap blocks: a fixed entry array and a
 * byte pool holding each entry's text back to back. OpenEquivList allocates both and must come
 * before any AddEquivItem. AddEquivItem copies the entry's text into the pool and repoints the
 * entry at that copy. ResetEquivList and SetEquivCount reuse the blocks without freeing them.
 * FormatEquivList rewrites the pooled texts in place while serialising them, with labels built by
 * the dictionary label helpers.
 */
#include "engine/words/equiv_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/korean/korean_text.h"
#include "lexicon/dictionaries/user_dict_files.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "platform/text_encoding.h"

namespace {

struct EquivTexts {
  std::string learn_dict;  // 학습사전
  std::string term_dict;   // 전문어사전
  std::string user_dict;   // 사용자사전
  std::string base_dict;   // 기본어사전
  std::string learn_short;
  std::string current;  // ((현재 역))
};

const EquivTexts& Texts() {
  using text_encoding::Cp949;
  static const EquivTexts texts = {Cp949("학습사전"),   Cp949("전문어사전"),
                                   Cp949("사용자사전"), Cp949("기본어사전"),
                                   Cp949("학습"),       Cp949("((현재 역))")};
  return texts;
}

constexpr int32_t kShortLabelWidth = 8;
constexpr int32_t kLearnLabelMinWidth = 4;

EquivEntry* g_entries = nullptr;
char* g_pool = nullptr;
int32_t g_count = 0;
int32_t g_pool_used = 0;

bool IsUserClass(int32_t source_class) {
  return (source_class & kEquivUserBit) != 0 && source_class != kEquivLearnClass;
}

// The dictionary's short name: its description or its file name.
std::string UserDictShortName(int32_t source_class) {
  char name[kDictBasePathSize];
  if (GetUserDictLabel(source_class, sizeof name, name) < 0) return "";
  return name;
}

// Collapses each "* *" into one blank and each run of two blanks into one,
// and drops leading blanks; in place.
void CleanEntryText(char* text) {
  // For example, "a* *b  c" becomes "a b c": the "* *" gives one blank because the last byte
  // written is not a blank, and the second of the two blanks is skipped.
  char* out = text;
  const char* in = text;
  while (*in == ' ') ++in;
  while (*in != '\0') {
    if (in[0] == '*' && in[1] == ' ' && in[2] == '*') {
      in += 3;
      // A blank is written only when the previous output byte is not one, so "a * *b" keeps a
      // single blank.
      if (out == text || out[-1] != ' ') *out++ = ' ';
      continue;
    }
    if (in[0] == ' ' && out != text && out[-1] == ' ') {
      ++in;
      continue;
    }
    *out++ = *in++;
  }
  *out = '\0';
}

}  // namespace

Status OpenEquivList() {
  // Reopening frees any earlier blocks first, so a second open leaks nothing.
  CloseEquivList();
  g_entries = static_cast<EquivEntry*>(std::calloc(kMaxEquivEntries, sizeof(EquivEntry)));
  g_pool = static_cast<char*>(std::malloc(kEquivPoolSize));
  if (g_entries == nullptr || g_pool == nullptr) {
    CloseEquivList();
    return status::kNoMemory;
  }
  ResetEquivList();
  return 0;
}

void CloseEquivList() {
  std::free(g_entries);
  std::free(g_pool);
  g_entries = nullptr;
  g_pool = nullptr;
  g_count = 0;
  g_pool_used = 0;
}

void ResetEquivList() {
  g_count = 0;
  g_pool_used = 0;
}

int32_t AddEquivItem(const EquivEntry& entry) {
  if (g_entries == nullptr || g_count >= kMaxEquivEntries) return -1;
  const char* text = entry.text != nullptr ? entry.text : "";
  // strnlen stops at the pool size, since no longer text could fit. For example, with 2550 bytes
  // used, a 9-byte text needs 10 bytes and would reach 2560, so it is refused; an 8-byte text fits
  // and leaves one byte.
  int32_t length = static_cast<int32_t>(strnlen(text, kEquivPoolSize));
  // The text and its NUL must leave at least one pool byte free.
  if (g_pool_used + length + 1 >= kEquivPoolSize) return -1;
  char* copy = g_pool + g_pool_used;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  g_pool_used += length + 1;
  // The whole entry is copied first and only its text pointer is then replaced, so the caller's
  // text buffer may be reused after the call.
  g_entries[g_count] = entry;
  g_entries[g_count].text = copy;
  ++g_count;
  return 0;
}

const EquivEntry* EquivItem(int32_t n) {
  if (g_entries == nullptr || n < 0 || n >= g_count) return nullptr;
  return &g_entries[n];
}

int32_t EquivItemNoLearn(int32_t n) {
  const EquivEntry* e = EquivItem(n);
  return e != nullptr ? e->no_learn : 0;
}

int32_t HasEquivText(const char* text, int32_t source_class) {
  if (text == nullptr) return 0;
  for (int32_t i = 0; i < g_count; ++i) {
    if (g_entries[i].source_class == source_class &&
        std::strcmp(g_entries[i].text, text) == 0) {
      return 1;
    }
  }
  return 0;
}

int32_t HasEquivCode(int32_t code) {
  for (int32_t i = 0; i < g_count; ++i) {
    if (g_entries[i].code == code) return 1;
  }
  return 0;
}

int32_t GetEquivCount() { return g_count; }

void SetEquivCount(int32_t n) {
  // This only shrinks or keeps the list; the pool bytes of dropped entries stay in use until
  // ResetEquivList.
  if (n >= 0 && n <= g_count) g_count = n;
}

void DictionaryLabel(int32_t source_class, char* out, size_t size) {
  if (size == 0) return;
  const EquivTexts& t = Texts();
  std::string label;
  if (source_class == kEquivLearnClass) {
    label = t.learn_dict;
  } else if (IsUserClass(source_class)) {
    bool term = UserDictKindAt(source_class) == kDictKindProtected;
    label = (term ? t.term_dict : t.user_dict) + UserDictShortName(source_class);
  } else {
    label = t.base_dict;
  }
  // The label is cut at a character boundary so that it and its NUL fit in |size| bytes.
  size_t n = korean_text::CutAtCharacter(label.c_str(), label.size(), size - 1);
  std::memcpy(out, label.data(), n);
  out[n] = '\0';
}

void EquivShortLabel(int32_t source_class, int32_t width, char* out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  std::string label;
  if (IsUserClass(source_class)) {
    label = UserDictShortName(source_class);
  } else if (source_class == kEquivLearnClass && width > kLearnLabelMinWidth) {
    label = Texts().learn_short;
  }
  // A negative width gives an empty label. For example, width 8 with a 64-byte buffer allows 8
  // bytes, and width 100 with a 16-byte buffer allows 15.
  size_t limit = std::min<size_t>(static_cast<size_t>(std::max(width, 0)), size - 1);
  size_t n = korean_text::CutAtCharacter(label.c_str(), label.size(), limit);
  std::memcpy(out, label.data(), n);
  out[n] = '\0';
}

int32_t FormatEquivList(char* output, int32_t* size, int32_t with_current) {
  if (output == nullptr || size == nullptr) return 0;
  int32_t room = *size;
  int32_t used = 0;
  int32_t written = 0;
  for (int32_t i = 0; i < g_count; ++i) {
    std::string text;
    if (with_current != 0 && i == 0) {
      text = Texts().current;
    } else {
      // The pooled text is cleaned in place, so the list keeps the cleaned form after this call.
      char* entry_text = const_cast<char*>(g_entries[i].text);
      CleanEntryText(entry_text);
      text = entry_text;
      if (with_current != 0 || g_entries[i].source_class == kEquivLearnClass) {
        char label[64];
        EquivShortLabel(g_entries[i].source_class, kShortLabelWidth, label, sizeof label);
        if (label[0] != '\0') text += std::string("<--") + label;
      }
    }
    int32_t n = static_cast<int32_t>(text.size()) + 1;
    // Writing stops at the first entry that does not fit, even if later ones would. With 10 bytes
    // of room and the texts "ab" and "cdefgh", 3 + 7 bytes fill it exactly, and a third entry is
    // not written.
    if (used + n > room) break;
    std::memcpy(output + used, text.c_str(), n);
    used += n;
    ++written;
  }
  *size = used;
  return written;
}
