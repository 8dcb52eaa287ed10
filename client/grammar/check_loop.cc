/*
 * Walks a stretch of the caller's text one sentence at a time: CheckTextGrammar copies the stretch
 * and repeatedly calls CheckOneSentence, which asks the library's Gcs for the next sentence,
 * selects it in the caller's text and, when errors come back, hands them to ShowErrors. ShowErrors
 * applies remembered ignore-all and change-all choices or runs the host's dialog, and the dialog
 * calls back into IgnoreAll, ChangeAll, TakeOverEditedSentence, UndoLastChange, MarkDone and
 * SkipSentence. An edit sets edited_, which makes ShowErrors return and CheckOneSentence re-check
 * the edited text. position_, growth_ and offset_ keep the caller's positions and the copy's
 * reading place in step.
 */
#include "client/grammar/check_loop.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "client/grammar/checker_layout.h"

namespace grammar {

inline constexpr int kMaxRechecks = 64;

CheckLoop::CheckLoop(GrammarChecker* checker, CheckHost* host)
    : checker_(checker), host_(host) {}

// Pump runs first on every call, so waiting events are handled even when a stop was already
// requested.
bool CheckLoop::PumpStopped() { return host_->Pump() || stop_; }

int CheckLoop::CheckTextGrammar(std::string_view text, int32_t start, int32_t end,
                                bool check_all) {
  // Without a user block nothing can be checked, and the host is not touched.
  if (!checker_->has_user_block()) return kBadParameters;
  UserBlock& user = checker_->user();
  mode_ = check_all ? kCheckAll : kCheckQuick;
  flags_ = static_cast<uint32_t>(mode_);
  stop_ = false;
  const int32_t size = static_cast<int32_t>(text.size());
  start = std::max<int32_t>(0, std::min(start, size));
  end = std::max(start, std::min(end, size));
  position_ = total_ = start;
  growth_ = 0;
  select_end_ = end;
  offset_ = 0;
  copy_.assign(text.substr(start, end - start));
  remaining_ = end - start + 1;  // with the closing NUL

  flags_ |= kFirstSentence;
  int result = checker_->library().BeginCheck(1, user);
  // A library without BeginCheck answers kNotImplemented, which is treated like success.
  if (result != kDone && result != kNotImplemented) return result;
  result = kDone;
  user.previous_clean = false;
  while (result == kDone && remaining_ > 1) {
    if (PumpStopped()) {
      result = kCheckStopped;
      break;
    }
    result = CheckOneSentence();
    flags_ &= ~kFirstSentence;
    user.previous_clean = last_result_ == kDone && !user.sentence_unended;
    // A stop asked for from the dialog (RequestStop) turns a finished sentence into a stopped
    // check.
    if (stop_ && result == kDone) result = kCheckStopped;
  }
  if (result == kCheckStopped) {
    host_->Select(0, 0);
  } else {
    host_->PutCaret(select_end_ + growth_);
  }
  // Running out of sentences is the normal end, so kEndOfText is reported as 0.
  return result == kEndOfText ? kDone : result;
}

namespace {

// The sentence without its closing line ends and blanks.
std::string Trimmed(std::string_view s) {
  size_t n = s.size();
  while (n > 0 &&
         (s[n - 1] == '\n' || s[n - 1] == '\r' || s[n - 1] == ' ' || s[n - 1] == '\t')) {
    --n;
  }
  return std::string(s.substr(0, n));
}

}  // namespace

int CheckLoop::CheckOneSentence() {
  UserBlock& user = checker_->user();
  edited_ = false;
  if (offset_ >= static_cast<int32_t>(copy_.size()) || remaining_ <= 1) {
    return kEndOfText;
  }
  int32_t consumed = 0;
  const int r =
      checker_->library().Gcs(copy_, remaining_ - 1, flags_, offset_, &consumed, user);
  last_result_ = r;
  replaced_ = false;
  edited_length_ = 0;
  // A library that reads nothing would hold the loop on one place.
  if (consumed <= 0) return kEndOfText;
  // Gcs may claim more than is left; the closing NUL is never part of a sentence.
  consumed = std::min(consumed, remaining_ - 1);
  const std::string_view raw =
      std::string_view(copy_).substr(static_cast<size_t>(offset_), consumed);
  sentence_ = Trimmed(raw);
  has_edited_text_ = false;
  const int32_t length = static_cast<int32_t>(sentence_.size());
  has_undo_ = false;
  undo_change_all_key_.clear();
  host_->Select(position_, position_ + length);

  int result = kDone;
  // A sentence of only blanks and line ends passes the library's answer straight on: kDone moves
  // on, anything else ends the loop.
  if (sentence_.empty()) {
    result = r;
  } else {
    switch (r) {
      case kDone:
      case kSpellingOnly:
        result = kDone;
        if (!user.errors.empty()) ShowErrors();
        if (edited_) flags_ |= kRecheck;
        // Each re-check follows an edit; the bound keeps a change that
        // brings its own finding back (a change-all to a flagged word)
        // from holding the loop on one sentence.
        for (int rechecks = 0; edited_ && rechecks < kMaxRechecks; ++rechecks) {
          edited_ = false;
          int32_t count = 0;
          // The edited text is checked from its start, with its closing NUL counted in the length
          // as for the copy.
          const int again = checker_->library().Gcs(
              edited_text_, static_cast<int32_t>(edited_text_.size()) + 1, flags_, 0,
              &count, user);
          last_result_ = again;
          if (again != kDone && again != kSpellingOnly) break;
          if (!user.errors.empty()) ShowErrors();
        }
        flags_ &= ~kRecheck;
        has_edited_text_ = false;
        edited_text_.clear();
        break;
      case kTooManyErrors:
        host_->ShowMessage("이 문장은 오류가 너무 많아서 처리할 수 없습니다.", false);
        break;
      case kSkipped:
        host_->ShowMessage("이 문장은 건너뜁니다.", false);
        break;
      case kMemoryShort:
        host_->ShowMessage("메모리가 부족하여 이 문장은 건너뜁니다.", false);
        break;
      case kGrammarImpossible:
        host_->ShowMessage("이 문장은 문법을 검사할 수 없었습니다. 철자만 검사합니다.",
                           false);
        break;
      case kNothingToShow:
        break;
      default: {
        char text[128];
        std::snprintf(text, sizeof text,
                      "검사 라이브러리가 알 수 없는 결과 %d을(를) 돌려주었습니다.", r);
        host_->ShowMessage(text, false);
        result = r;
        break;
      }
    }
  }
  if (result != kDone) return result;
  total_ += length;
  // The sentence's closing blanks and line ends stay in the caller's text
  // behind a replaced sentence: the next sentence starts after them.
  const int32_t trailing = consumed - length;
  // Example: 10 bytes consumed, 8 after trimming, replaced by 9 bytes: position_ moves by 9 + 2 =
  // 11 and growth_ by 1.
  position_ += (replaced_ ? edited_length_ : length) + trailing;
  if (replaced_) growth_ += edited_length_ - length;
  remaining_ -= consumed;
  // Once only the NUL is left the loop ends, so offset_ no longer matters.
  if (remaining_ > 1) offset_ += consumed;
  return kDone;
}

void CheckLoop::ShowErrors() {
  UserBlock& user = checker_->user();
  skip_sentence_ = false;
  // The marks are cleared on each call, so a re-check after an edit shows the new error list
  // afresh.
  std::fill(std::begin(done_), std::end(done_), false);
  for (size_t i = 0; i < user.errors.size() && i < kMaxErrors; ++i) {
    if (done_[i]) continue;
    current_error_ = &user.errors[i];
    current_index_ = static_cast<int32_t>(i);
    part_of_speech_.clear();
    // Part-of-speech text is built only when the library did a grammar check in the full mode.
    if (last_result_ != kSpellingOnly && mode_ != kCheckQuick) {
      part_of_speech_ = PartOfSpeechText(user.words);
    }
    const std::string key = FindingKey(*current_error_);
    if (ignore_all_.count(key) != 0) {
      current_error_->action = kActionSkipped;
      done_[i] = true;
      continue;
    }
    const auto change = change_all_.find(key);
    if (change != change_all_.end()) {
      std::string edited = sentence();
      edited.replace(current_error_->start, current_error_->length, change->second);
      // A change-all edit ends this walk: edited_ is set and CheckOneSentence re-checks the new
      // text, whose own errors come through a fresh call.
      if (TakeOverEditedSentence(edited)) {
        current_error_->action = kActionReplaced;
        return;
      }
    }
    uint8_t status = kRuleOff;
    const int pr = checker_->library().Gprofile(
        current_error_->rule_type, current_error_->rule_file, kProfileQuery, &status,
        current_error_->rule_number, user);
    bool end_walk = false;
    if (pr != kDone) {
      char text[128];
      std::snprintf(text, sizeof text, "규칙 상태를 읽을 수 없습니다. 오류 : %d", pr);
      host_->ShowMessage(text, true);
      end_walk = true;
    } else if (status == kRuleOn || status == kRuleOffLongTerm) {
      // A status of 16 is a rule switched off for good but on for this run
      // (the library answers 16 only then).
      while (host_->RunDialog(*this) == kDialogAgain) {
      }
    }
    part_of_speech_.clear();
    if (edited_ || skip_sentence_) return;
    // An error linked to others stays unmarked here; the dialog marks the members of its group
    // through MarkDone.
    if (current_error_->member_link == -1 && current_error_->alternative_link == -1) {
      done_[i] = true;
    }
    // A failed rule query or a stop ends the walk after this error.
    if (end_walk || PumpStopped()) return;
  }
}

void CheckLoop::MarkDone(int32_t index) {
  // Indexes outside the mark array are ignored.
  if (index >= 0 && index < kMaxErrors) done_[index] = true;
}

std::string CheckLoop::FindingKey(const ErrorRecord& e) const {
  const std::string& s = sentence();
  // A span outside the sentence gives an empty key. Otherwise, e.g. rule type 3, rule 12 over
  // "teh" gives "3/12/teh".
  if (e.start < 0 || e.length < 0 || static_cast<size_t>(e.start) + e.length > s.size()) {
    return std::string();
  }
  return std::to_string(e.rule_type) + "/" + std::to_string(e.rule_number) + "/" +
         s.substr(e.start, e.length);
}

void CheckLoop::IgnoreAll() {
  if (current_error_ != nullptr) ignore_all_.insert(FindingKey(*current_error_));
}

bool CheckLoop::ChangeAll(const std::string& replacement) {
  if (current_error_ == nullptr) return false;
  const ErrorRecord& e = *current_error_;
  const std::string key = FindingKey(e);
  if (key.empty()) return false;
  std::string edited = sentence();
  // A replacement equal to the flagged text is not remembered, so it cannot be reapplied to every
  // later finding.
  if (edited.compare(e.start, e.length, replacement) != 0) {
    change_all_[key] = replacement;
  }
  edited.replace(e.start, e.length, replacement);
  if (!TakeOverEditedSentence(edited)) return false;
  // Set after TakeOverEditedSentence, which clears it, so undoing this change also forgets the
  // change-all.
  undo_change_all_key_ = key;
  return true;
}

bool CheckLoop::UndoLastChange() {
  if (!has_undo_) return false;
  const std::string text = undo_text_;
  if (!undo_change_all_key_.empty()) change_all_.erase(undo_change_all_key_);
  has_undo_ = false;
  undo_change_all_key_.clear();
  // TakeOver does not set has_undo_, so an undo cannot itself be undone.
  return TakeOver(text);
}

bool CheckLoop::TakeOverEditedSentence(const std::string& text) {
  // Taken before TakeOver, which makes sentence() return the new text.
  const std::string before = sentence();
  if (!TakeOver(text)) return false;
  undo_text_ = before;
  undo_change_all_key_.clear();
  has_undo_ = true;
  return true;
}

bool CheckLoop::TakeOver(const std::string& text) {
  change_refused_ = false;
  // Too long is refused here without asking the host, leaving change_refused_ false, which is how
  // callers tell it from the caller's refusal.
  if (text.size() > static_cast<size_t>(kMaxEditedBytes)) return false;
  if (!host_->Replace(text)) {
    change_refused_ = true;
    return false;
  }
  edited_text_ = text;
  has_edited_text_ = true;
  edited_length_ = static_cast<int32_t>(text.size());
  replaced_ = true;
  host_->Select(position_, position_ + edited_length_);
  // edited_ makes ShowErrors return and CheckOneSentence re-check the taken-over text.
  edited_ = true;
  return true;
}

}  // namespace grammar
