#include "client/grammar/grammar_checker.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace grammar {
namespace {

std::string Format(const char* pattern, const std::string& value) {
  std::string out(pattern);
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

const char kUserRulesRest[] = ".  All user rule files may \nnot have been loaded.";

// Copies the small text file |from| to |to| (a new file, never through a
// link); false when it cannot.
bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)),
                         std::istreambuf_iterator<char>());
  const std::string temp = to + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), to.c_str()) == 0;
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
  if (access(main_file_.c_str(), F_OK) != 0 || access(second_file_.c_str(), F_OK) != 0) {
    return -2;
  }
  if (!rule_states.empty()) {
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
    ui_->ShowMessage(Format("データファイル %s が、存在しません", main_file_), true);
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
    case kBadUserRules:
      ui_->ShowMessage(
          Format("無効なユーザー規則ファイル : %s", failing) + kUserRulesRest, true);
      break;
    case kBadParameters:
      ui_->ShowMessage("Bad parameters in Ginit()\n", true);
      return false;
    case kReadError:
      ui_->ShowMessage("Read error on file \n" + failing, true);
      return false;
    case kSeekError:
      ui_->ShowMessage("Seek error on file \n" + failing, true);
      return false;
    case kOpenError:
      ui_->ShowMessage("Unable to open file \n" + failing, true);
      return false;
    case kBadDatabase:
      ui_->ShowMessage(
          Format("%s は無効なデータベースファイルなので初期化できません。ロード済"
                 "みのユーザー規則はすべて取り消されました。",
                 FileName(0)),
          true);
      return false;
    case kNoTableMemory:
      ui_->ShowMessage(std::string("Unable to allocate RAM for GCS system's tables\n") +
                           (failing.empty() ? "" : "for " + failing + kUserRulesRest),
                       true);
      return false;
    case kInUse:
      ui_->ShowMessage("GCS DLL is in use\n", true);
      return false;
    case kAlreadyInitialised:
      ui_->ShowMessage("GCS は、すでに初期化されています", true);
      return false;
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "未知の GCS 初期化エラー = %d", r);
      ui_->ShowMessage(text, true);
      return false;
    }
  }
  user_->database_kind = 128;
  if (!descriptions_loaded_) {
    const RuleFileDescription* d = nullptr;
    int32_t count = 0;
    const int dr = library_.Gdesc(1, 0, 0, &d, &count, 0, *user_);
    if (dr != kDone && dr != kDescriptionShared) {
      ui_->ShowMessage("Gdesc() 呼出しに失敗しました", true);
      return false;
    }
    description_ = d;
    descriptions_loaded_ = true;
  }
  return true;
}

void GrammarChecker::EndGrammarChecker() {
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
