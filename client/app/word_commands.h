// The view's word-level commands: the correspondence between a word and its
// translation, another equivalent or another part of speech for that word
// (taught to the engine when learning is on), and another reading of the
// whole sentence.
//
// They work on what the last translation left with the sentence: its
// information record (the server's state of the sentence) and its text.
// Each command first hands that record back to the server (SetInfo), so
// the server answers about this sentence whatever it translated since;
// then it asks for the word under the caret (GetEquiv), shows it in both
// columns, and lists, sets and regenerates through the server's word
// methods.  The new translation and its record go back into the sentence.
//
// A sentence never translated, or edited since, is refused with a beep and
// the reason in the status pane.  A choice that is not learnt locks the
// sentence, so that a later run does not undo it.
//
// WordCommandEnabled is the commands' enabling rule, free of widgets.

#ifndef VELL_CLIENT_APP_WORD_COMMANDS_H_
#define VELL_CLIENT_APP_WORD_COMMANDS_H_

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class CTextPane;
class QDialog;
class Transrv;

namespace word_commands {

// Message ids.
inline constexpr int32_t kInfoMismatch = 40203;
inline constexpr int32_t kSegmentsMismatch = 40204;
inline constexpr int32_t kNoInfo = 40210;
inline constexpr int32_t kEdited = 40211;
inline constexpr int32_t kCorresponded = 40213;
inline constexpr int32_t kInfoFailed = 40216;
inline constexpr int32_t kCorresponding = 40217;
inline constexpr int32_t kCorrespondedAs = 40218;
inline constexpr int32_t kSetWordFailed = 40240;
inline constexpr int32_t kLearntDropped = 40241;
inline constexpr int32_t kDropLearntFailed = 40242;
inline constexpr int32_t kNoPartsOfSpeech = 40243;
inline constexpr int32_t kGetWordFailed = 40244;
inline constexpr int32_t kPartOfSpeechFailed = 40245;
inline constexpr int32_t kNoEquivalents = 40246;
inline constexpr int32_t kAlternativesFailed = 40247;
inline constexpr int32_t kNoAlternatives = 40248;
inline constexpr int32_t kOtherFailure = 41190;

// Buffer sizes of the server calls.
inline constexpr int32_t kWordListBytes = 10240;
inline constexpr int32_t kTextBytes = 1024;
inline constexpr int32_t kInfoBytes = 64000;
inline constexpr int32_t kCandidateBytes = 64000;
inline constexpr int32_t kMaxCandidates = 10;

// The class of a part-of-speech text: 0 noun, 1 a verb form, 2 adjective,
// 3 adverb or adverbial or prepositional phrase, 4 subordinate conjunction,
// 5 preposition, 6 unit; -1 for none.  The first name that begins the text
// decides.
int PartOfSpeechClass(const QString& text);

// A part-of-speech name as the user reads it: the verb classes spelt
// "돈사" by earlier grammar files are shown as "동사" ("자돈사" 자동사 ...).
QString PartOfSpeechShown(const QString& text);

// The NUL-terminated texts of the first |size| bytes of |buffer| (CP949),
// in UTF-8.
QStringList SplitTexts(const char* buffer, int32_t size);

// A part-of-speech text as the status pane shows it: a trailing learnt
// mark cut off together with the character before it.
QString WithoutLearntMark(const QString& text);

// Whether a word command is enabled: only while idle; 32775, 32776 and
// 32964 not over whole sentences or lines (as the popup decides), 32953 not
// over whole sentences (|selection| is the edit window's selection kind).
bool WordCommandEnabled(int command, bool idle, uint16_t selection);

}  // namespace word_commands

// Adds the commands' message texts to the string table (once).
void AddWordCommandTexts();

class WordCommands : public QObject {
  Q_OBJECT

 public:
  // Works on |pane|'s document through |server| (may be null: every
  // command then beeps).
  WordCommands(CTextPane& pane, Transrv* server, QObject* parent = nullptr);

  void set_server(Transrv* server) { server_ = server; }

  // 32775: true when the caret's word has a translation word, which is then
  // highlighted in both columns.
  bool ShowCorrespondence();
  // 32776 and 32964.
  void ChangeTranslationWord();
  void ChangePartOfSpeech();
  // 32953.
  void ShowAlternateInterpretations();

  // What the last correspondence found: the translation word's number (-1
  // none), its part-of-speech class and the number of parts of speech the
  // word can take, and the source word.
  int32_t correspondence_word() const { return word_; }
  int part_of_speech_class() const { return class_; }
  int part_of_speech_count() const { return part_count_; }
  QString source_word() const { return source_word_; }

  // How the commands run a dialog (a test answers in its place).
  std::function<int(QDialog&)> exec_dialog;
  // Posts a command to the view, to run after the current one.
  std::function<void(int)> post_command;
  // Puts the view into the translating state and back around a command
  // that must keep the document still.
  std::function<void(bool)> set_busy;
  // Opens the dictionary browser on a word.
  std::function<void(const QString&)> show_dictionary;
  // The correspondence found the part-of-speech class of its word (-1 for
  // a name of no class): the registration dialog preselects it.
  std::function<void(int)> part_of_speech_found;

 private:
  struct Stored;
  // The caret's sentence with its record, or a refusal (false).
  bool LoadStored(Stored* stored);
  // Hands the record back to the server; false after its message.
  bool GiveBack(const Stored& stored);
  // Takes the server's new translation and record into sentence |n|;
  // |lock| becomes the sentence's low state bits.
  bool TakeResult(uint32_t n, const std::vector<uint8_t>& source_segments, uint16_t lock,
                  int32_t fallback);
  // The equivalents (or the parts of speech) of the word found, and whether
  // learning is offered; false after the refusal's message.
  bool FetchList(bool parts_of_speech, QStringList* texts, bool* learning);
  // The word list dialog over |texts|; false on cancel.
  bool ChooseFromList(const QStringList& texts, uint16_t flags, bool* learn, int* chosen,
                      int* action);
  // After a choice: the learning mode, the change, the new translation.
  void ApplyChoice(bool part_of_speech, int chosen, bool learn, bool learning_offered);
  void DropLearnt();
  void SelectSourceWord();
  void Post(int command);
  // A failed server call: its mapped message, or |fallback| with the status.
  void ReportFailure(int32_t status, int32_t fallback);

  CTextPane& pane_;
  Transrv* server_;
  uint32_t sentence_ = 0;
  uint32_t caret_cell_ = 0;
  uint16_t caret_side_ = 0;
  int32_t word_ = -1;
  int class_ = -1;
  int part_count_ = 0;
  QString source_word_;
  // The source word's first range on the source side (bytes).
  int16_t source_at_ = -1;
  int16_t source_length_ = 0;
  std::vector<uint8_t> source_segments_;
  bool learn_ = true;
};

#endif  // VELL_CLIENT_APP_WORD_COMMANDS_H_
