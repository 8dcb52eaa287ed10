// CTextPane: the edit window in which the view shows its document.  It is
// an NEdit that loads and saves translation documents (".edp") together
// with the translation settings stored in them.
//
// While a translation run goes on, Esc asks the run to stop, and the user
// may move about and edit inside a sentence, except the sentence that is
// with the server; what would add, remove, split or join sentences (Enter,
// a Backspace or Delete that joins, an edit that replaces a selection over
// several sentences, undo) is refused with a beep, since the run counts its
// sentences.  While other work of the program keeps the document still, the
// pane refuses input.

#ifndef VELL_CLIENT_APP_TEXT_PANE_H_
#define VELL_CLIENT_APP_TEXT_PANE_H_

#include "client/app/popup_menu.h"
#include "client/editor/widget/nedit.h"

class CVellView;
class QMenu;

namespace text_pane_text {
inline constexpr int32_t kTranDocOpenFailed = 40222;
inline constexpr int32_t kTranDocWriteFailed = 40223;
inline constexpr int32_t kEdtReadFailed = 40225;
// A translation document that cannot be read as one: named, with why.
inline constexpr int32_t kTranDocDamaged = 40226;
inline constexpr int32_t kSpansDropped = 40295;
inline constexpr int32_t kModeSettingsFailed = 40460;
inline constexpr int32_t kDictSettingsFailed = 40461;
// Asked before the dictionaries stored in a document replace the user's.
inline constexpr int32_t kTakeDocumentDicts = 40462;
}  // namespace text_pane_text

// The command a key of the pane gives (Ctrl+C copy, Ctrl+Z undo, F3 find
// next, ...); 0 for another key.
int CommandOfKey(int key, Qt::KeyboardModifiers modifiers);

// Adds the texts of the pane and the document to the string table (once).
void AddTextPaneTexts();

class CTextPane : public NEdit {
  Q_OBJECT

 public:
  explicit CTextPane(CVellView* view, QWidget* parent = nullptr);

  CVellView* view() const { return view_; }

  // Loads the translation document at |path| after sentence |at| (0: in
  // place of the document); the sentences read, or a negative status after
  // its message.
  int LoadTranDoc(const QString& path, uint32_t at);
  // Reads the translation document at |path| through without keeping it:
  // the sentences it holds, or a negative status after its message.  The
  // open document is not touched.
  int CheckTranDoc(const QString& path);
  // Saves sentences |first| (0 = 1) to |last| as a translation document; 0
  // or a negative status after its message (the file is then as it was).
  int SaveTranDoc(const QString& path, uint32_t first = 0, uint32_t last = 9999);
  // Imports the edit file (".edt") at |path| after sentence |at|: the server
  // writes it out as a bilingual text, which is read in its ".out" form.
  // The sentences read, or a negative status after its message.
  int ImportEdt(const QString& path, uint32_t at);
  // One side of a run of sentences as one line (text_forms::ParagraphText,
  // for the kind of file the document came from).
  int GetParagraphText(uint16_t side, uint32_t* sentence, uint32_t last, char** buffer,
                       uint32_t* size, uint16_t* layout, int blank);
  // The text output: one side, paragraphs on a line each.
  bool SaveText(const QString& path, uint16_t side, uint32_t from, uint32_t to) override;

  // The text output of one side as text: a page in page mode, else the
  // paragraph lines of SaveText.  False when it cannot be had.
  bool SideOutput(uint16_t side, std::string* text);

  // What the popup menu offers for a right click on |position|.
  PopupState PopupStateAt(const TextPosition& position) const;
  // The source cell the caret stands on, or the one before it at the end of
  // a phrase; 0 on the translation side.
  uint32_t CaretPhraseCell() const;
  // Whether |sentence| keeps the record of a translation.
  bool HasSentenceInfo(uint32_t sentence);

 protected:
  // Shows |menu| at |global| and answers the chosen command, 0 for none.
  virtual int ExecPopupMenu(QMenu& menu, const QPoint& global);
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool Translating() const;
  // A run of the view goes on (its server locked).
  bool RunGoesOn() const;
  // Whether the edit that |key| (0: typed text) makes at the caret may go
  // ahead while a run goes on.
  bool EditAllowedDuringRun(int key) const;
  // After input the pane handled during a run: it is drawn at once.
  void DrawDuringRun();
  bool InSelection(const TextPosition& position) const;

  CVellView* view_;
};

#endif  // VELL_CLIENT_APP_TEXT_PANE_H_
