// The checker's start-up and end: brings the GrammarLibrary into use once
// per run (the settings call StartGrammarCheck the first time the spelling
// settings are applied and InitGrammarChecker for a later change of level)
// and takes it out of use at exit (EndGrammarChecker).  One GrammarChecker
// lives for the run; it owns the library, its UserBlock, the
// initialisation record and the personal word list record that the check
// loop and the check dialog use.
//
// Messages go to a CheckerUi (a message box in the workbench, a list in
// tests), UTF-8, with the application name "PC-Qentrix" as their title.

#ifndef VELL_CLIENT_GRAMMAR_GRAMMAR_CHECKER_H_
#define VELL_CLIENT_GRAMMAR_GRAMMAR_CHECKER_H_

#include <memory>
#include <string>

#include "client/grammar/grammar_library.h"

namespace grammar {

inline constexpr char kCheckerTitle[] = "PC-Qentrix";
inline constexpr int kDatabaseId = 714;
inline constexpr int kLanguageCode = 2;
inline constexpr char kMainDataFile[] = "sys/gen3mjpa.dat";
inline constexpr char kSecondDataFile[] = "sys/genpfjpa.dat";
inline constexpr char kPersonalListName[] = "personal.dic";

class CheckerUi {
 public:
  virtual ~CheckerUi() = default;
  // |app_title|: the title is the application name, else the system's.
  virtual void ShowMessage(const std::string& text, bool app_title) = 0;
  // The wait cursor around a library initialisation.
  virtual void BeginWait() {}
  virtual void EndWait() {}
};

class GrammarChecker {
 public:
  explicit GrammarChecker(CheckerUi* ui);
  ~GrammarChecker();

  // 0 on success, -1 when the personal list record cannot be made, -2 when
  // a data file is missing or the rule database cannot be loaded.
  // |common_folder| ends with "/"; |personal_list| is the personal word
  // list file ("" for the common folder's "personal.dic").  |rule_states|,
  // when given, is where the long-term rule states are kept in place of the
  // common folder's second data file (which may be read-only once
  // installed): made from that file when missing.
  int StartGrammarCheck(const std::string& common_folder, int level, int dialog_id,
                        const std::string& personal_list = "",
                        const std::string& rule_states = "");
  // Level 0: spelling only, 1: normal, other: full.  1 on success.
  int InitGrammarChecker(int level);
  // Safe to call when start-up failed, and more than once.
  void EndGrammarChecker();

  bool started() const { return database_loaded_; }
  int dialog_id() const { return dialog_id_; }
  GrammarLibrary& library() { return library_; }
  UserBlock& user() { return *user_; }
  bool has_user_block() const { return user_ != nullptr; }
  PersonalDictionaryRecord& personal() { return *personal_; }
  bool personal_open() const { return personal_open_; }
  void set_personal_open(bool open) { personal_open_ = open; }
  const RuleFileDescription* description() const { return description_; }
  const InitRecord* init_record() const { return init_.get(); }
  // Set by the rule-status dialog when a long-term state changed.
  bool long_term_changed = false;

 private:
  bool LoadDatabase();
  bool InitialiseLibrary(uint8_t mode);
  std::string FileName(int index) const;

  CheckerUi* ui_;
  GrammarLibrary library_;
  std::unique_ptr<InitRecord> init_;
  std::unique_ptr<UserBlock> user_;
  std::unique_ptr<PersonalDictionaryRecord> personal_;
  const RuleFileDescription* description_ = nullptr;
  bool descriptions_loaded_ = false;
  bool personal_open_ = false;
  bool database_loaded_ = false;
  int current_database_ = 0;
  int dialog_id_ = 0;
  std::string main_file_;
  std::string second_file_;
  uint8_t check_mode_ = kModeNormal;
};

}  // namespace grammar

#endif  // VELL_CLIENT_GRAMMAR_GRAMMAR_CHECKER_H_
