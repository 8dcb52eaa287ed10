/*
 * Wraps the grammar library's start and stop sequence. StartGrammarCheck checks that both data
 * files exist, can copy the second file to a rule-states path and then uses that copy as the
 * second data file, loads the database, sets the check level and opens the personal word list.
 * LoadDatabase builds the init record and user block and calls InitialiseLibrary with mode 1;
 * InitGrammarChecker sets the mode from the level and calls it with mode 2. The first successful
 * call also fetches the rule descriptions. EndGrammarChecker releases the descriptions, ends the
 * library's use and drops all state, and the destructor calls it.
 */
#include "client/grammar/grammar_checker.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "client/grammar/grammar_library.h"
#include "platform/named_file.h"

namespace grammar {
namespace {

// Replaces only the first %s in |pattern|; a pattern without one is returned unchanged.
std::string Format(const char* pattern, const std::string& value) {
  std::string out(pattern);
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

const char kUserRulesRest[] = ".  사용자 규칙 파일이 모두 읽히지 않았을 수 있습니다.";

// Copies the small text file |from| to |to| (a new file renamed into place,
// never written through a link); false when it cannot.  Both go through the
// checked road, so that a pipe under either name never holds the start.
bool CopyFile(const std::string& from, const std::string& to) {
  std::string text;
  if (named_file::ReadWhole(from.c_str(), named_file::Origin::kUser, &text,
                            kMaxRuleFileBytes) != named_file::Error::kNone)
    return false;
  return named_file::WriteWhole(to.c_str(), named_file::Origin::kUser, text) ==
         named_file::Error::kNone;
}

}  // namespace

GrammarChecker::GrammarChecker(CheckerUi* ui) : ui_(ui) {}

GrammarChecker::~GrammarChecker() { EndGrammarChecker(); }

int GrammarChecker::StartGrammarCheck(const std::string& common_folder, int level,
                                      int dialog_id, const std::string& personal_list,
                                      const std::string& rule_states) {
  dialog_id_ = dialog_id;
  if (!personal_) {
    personal_ = std::make_unique<PersonalDictionaryRecord>();
  }
  personal_->path =
      personal_list.empty() ? common_folder + kPersonalListName : personal_list;
  main_file_ = common_folder + kMainDataFile;
  second_file_ = common_folder + kSecondDataFile;
  // Here -2 is returned with no message; LoadDatabase reports a missing main file itself.
  if (access(main_file_.c_str(), F_OK) != 0 || access(second_file_.c_str(), F_OK) != 0) {
    return -2;
  }
  if (!rule_states.empty()) {
    // An existing rule-states file is used as it is; only a missing one is first created as a copy
    // of the second data file.
    if (access(rule_states.c_str(), F_OK) != 0 && !CopyFile(second_file_, rule_states)) {
      return -2;
    }
    second_file_ = rule_states;
  }
  if (!LoadDatabase()) return -2;
  InitGrammarChecker(level);
  // The personal word list is opened at once, so that words added in an
  // earlier run are not shown as errors before the list is first used.
  if (library_.PersonalDictionary(1, *personal_, *user_) == kDone) {
    personal_open_ = true;
  }
  return 0;
}

bool GrammarChecker::LoadDatabase() {
  if (access(main_file_.c_str(), F_OK) != 0) {
    ui_->ShowMessage(Format("데이터 파일 %s 이(가) 없습니다.", main_file_), true);
    return false;
  }
  const bool same = database_loaded_ && current_database_ == kDatabaseId;
  current_database_ = kDatabaseId;
  if (same) return false;
  init_ = std::make_unique<InitRecord>();
  init_->second_data_file = second_file_;
  init_->check_mode = kModeNormal;
  init_->files = {main_file_};
  user_ = std::make_unique<UserBlock>();
  // On failure both records are dropped, so later calls such as InitGrammarChecker find no init_
  // and return 0.
  if (!InitialiseLibrary(1)) {
    init_.reset();
    user_.reset();
    return false;
  }
  database_loaded_ = true;
  return true;
}

int GrammarChecker::InitGrammarChecker(int level) {
  if (!init_ || !user_) return 0;
  // Level 0 selects spelling only and 1 the normal mode; any other value, negative ones included,
  // selects the full mode.
  init_->check_mode = level == 0   ? kModeSpellingOnly
                      : level == 1 ? kModeNormal
                                   : kModeFull;
  long_term_changed = false;
  return InitialiseLibrary(2) ? 1 : 0;
}

std::string GrammarChecker::FileName(int index) const {
  if (!init_ || index < 0 || static_cast<size_t>(index) >= init_->files.size())
    return std::string();
  return init_->files[index];
}

bool GrammarChecker::InitialiseLibrary(uint8_t mode) {
  ui_->BeginWait();
  const int r = library_.Ginit(mode, *init_, *user_);
  ui_->EndWait();
  const std::string failing =
      init_->failing_file == kNoFailingFile ? "" : FileName(init_->failing_file);
  switch (r) {
    case kDone:
    case kReadyAgain:
      break;
    // Bad user rules are reported but not fatal: the switch breaks and initialisation goes on.
    case kBadUserRules:
      ui_->ShowMessage(Format("잘못된 사용자 규칙 파일 : %s", failing) + kUserRulesRest,
                       true);
      break;
    case kBadParameters:
      ui_->ShowMessage("검사 라이브러리의 초기화 인수가 잘못되었습니다.\n", true);
      return false;
    case kReadError:
      ui_->ShowMessage("파일을 읽는 중에 오류가 발생했습니다.\n" + failing, true);
      return false;
    case kSeekError:
      ui_->ShowMessage("파일의 위치를 찾는 중에 오류가 발생했습니다.\n" + failing, true);
      return false;
    case kOpenError:
      ui_->ShowMessage("파일을 열 수 없습니다.\n" + failing, true);
      return false;
    case kBadDatabase:
      ui_->ShowMessage(
          Format("%s 은(는) 유효한 데이터베이스 파일이 아니므로 초기화할 수 없습니다. "
                 "읽어 들인 사용자 규칙은 모두 취소되었습니다.",
                 FileName(0)),
          true);
      return false;
    case kNoTableMemory:
      ui_->ShowMessage(std::string("검사기의 표를 위한 메모리를 할당할 수 없습니다.\n") +
                           (failing.empty() ? "" : "파일 : " + failing + kUserRulesRest),
                       true);
      return false;
    case kInUse:
      ui_->ShowMessage("검사 라이브러리를 다른 곳에서 사용하고 있습니다.\n", true);
      return false;
    case kAlreadyInitialised:
      ui_->ShowMessage("검사 라이브러리는 이미 초기화되어 있습니다.", true);
      return false;
    default: {
      char text[128];
      std::snprintf(text, sizeof text, "알 수 없는 검사기 초기화 오류 = %d", r);
      ui_->ShowMessage(text, true);
      return false;
    }
  }
  user_->database_kind = 128;
  // Descriptions are fetched once per start, for rule type 0 and file 0, and kept until
  // EndGrammarChecker releases them; kDescriptionShared counts as success.
  if (!descriptions_loaded_) {
    const RuleFileDescription* d = nullptr;
    int32_t count = 0;
    const int dr = library_.Gdesc(1, 0, 0, &d, &count, 0, *user_);
    if (dr != kDone && dr != kDescriptionShared) {
      ui_->ShowMessage("규칙 설명을 읽을 수 없습니다.", true);
      return false;
    }
    description_ = d;
    descriptions_loaded_ = true;
  }
  return true;
}

void GrammarChecker::EndGrammarChecker() {
  // Descriptions are released before EndUse, and both happen only while the user block exists.
  if (user_) {
    if (descriptions_loaded_) {
      library_.Gdesc(2, 0, 0, &description_, nullptr, 0, *user_);
      descriptions_loaded_ = false;
    }
    library_.EndUse(1, *user_);
    user_.reset();
  }
  init_.reset();
  personal_.reset();
  personal_open_ = false;
  database_loaded_ = false;
  current_database_ = 0;
}

}  // namespace grammar
