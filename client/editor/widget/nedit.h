// NEdit: the edit window of a translation document.  Each sentence's
// number stands in a left column, its source text and, in the bilingual
// kinds, its translation beside it, wrapped by the ScreenLayout; the window
// holds the caret and the block selection, turns keys, committed input-method
// text and the mouse into edits of its TextStore, and reads and writes the
// plain-text forms of the document.
//
// Text is drawn on a grid of character columns in a fixed-pitch font: a
// single-byte character takes one column, a double-byte one (Hangul) two,
// whatever the font's own widths, so the columns of the two sides stay
// straight.
//
// Refused edits beep (beeped() is emitted too) and put a message on the
// status line; every change emits modified().

#ifndef VELL_CLIENT_EDITOR_WIDGET_NEDIT_H_
#define VELL_CLIENT_EDITOR_WIDGET_NEDIT_H_

#include <QAbstractScrollArea>
#include <QCursor>
#include <QFont>
#include <QHash>
#include <QTimer>
#include <memory>

#include "client/editor/model/editor_model.h"
#include "client/editor/model/screen_layout.h"

// Style word bits.
inline constexpr uint16_t kEditBorder = 0x0001;
inline constexpr uint16_t kEditNoHorizontalBar = 0x0042;
inline constexpr uint16_t kEditTabSwitchesSides = 0x0004;
inline constexpr uint16_t kEditMouse = 0x0010;
// A lock column between the numbers and the text: a padlock for each locked
// sentence, and a click there toggles the lock.
inline constexpr uint16_t kEditLockColumn = kLayoutGutter;
// The text pane's style: bilingual, wrapped, numbered, two columns.
inline constexpr uint16_t kEditPaneStyle = kStoreBilingual | kStorePairedSides |
                                           kLayoutWrap | kLayoutMarkColumn |
                                           kLayoutTwoColumns | kEditTabSwitchesSides;

class NEdit : public QAbstractScrollArea, private LayoutWindow {
  Q_OBJECT

 public:
  NEdit(uint16_t style, uint32_t workNumber, QWidget* parent = nullptr);
  ~NEdit() override;

  TextStore& store() { return model_->store; }
  const TextStore& store() const { return model_->store; }
  EditorModel& model() { return *model_; }
  ScreenLayout& layout() { return *layout_; }
  const ScreenLayout& layout() const { return *layout_; }
  // Lays out and repaints after the cells of |sentence| changed from
  // outside the window; the document counts as changed.
  void SentenceEdited(uint32_t sentence) { AfterEdit(sentence, false); }
  uint16_t style() const { return style_; }

  // Document.
  // Empties the document; mode 1 only redraws, otherwise an empty document
  // gets one empty sentence with the caret on it.
  void ResetDocument(int mode = 0);
  bool IsEmpty() const;
  void SetModified(uint32_t sentence);
  // Flips the lock of |sentence| (bit 0 of its flags), as a click in the
  // lock column does; the second value is not read.
  virtual void ToggleLock(uint32_t sentence, int32_t unused);
  bool SentenceLocked(uint32_t sentence) const;

  // Loaders: |text| (CP949) or the file at |path| (UTF-8 or CP949); after 0
  // replaces the document.  The number of sentences read, or -1 when the
  // file cannot be read.
  int LoadText(const std::string& text, uint32_t after);
  int LoadBilingual(const std::string& text, uint32_t after, int mode);
  int LoadLines(const std::string& text, uint32_t after, uint16_t side);
  int LoadTextFile(const QString& path, uint32_t after);
  int LoadBilingualFile(const QString& path, uint32_t after);
  // An HTML page: its sentences, with its markup kept in the work file for
  // the page's output; the document is then in page mode.  A file that is
  // not an HTML page is read as text.
  int LoadHtml(const QString& path, uint32_t after);
  // Whether the document is an HTML page with its markup kept.
  bool pageMode() const { return pageMode_; }
  void SetPageMode(bool on) { pageMode_ = on; }
  // Savers: UTF-8 files; false (after the message) on failure.  In page
  // mode the text and HTML savers write the page with the side's text.
  virtual bool SaveText(const QString& path, uint16_t side, uint32_t from, uint32_t to);
  bool SaveBilingual(const QString& path, uint32_t from, uint32_t to);
  bool SaveHtml(const QString& path, uint16_t side);

  // Caret and selection.
  void MoveCaretTo(uint32_t sentence, uint32_t cell, uint16_t side);
  TextPosition CaretPosition() const;
  uint16_t GetSelectionKind() const { return layout_->selection().kind; }
  int MoveCaret(int direction, bool shift, bool control);
  int SplitSentence();
  int JoinWithPrevious(uint32_t sentence, uint16_t side);
  int DeleteSelection(bool saveUndo);
  int Undo();
  // Inserts one character (a cell) at the caret; false when refused.
  bool InsertCharacter(Cell cell, bool control = false);
  // Inserts UTF-8 text typed or committed by an input method; a character
  // CP949 lacks is refused with a beep.  The characters inserted.
  int InsertTypedText(const QString& text);

  // The clipboard.  A copy of whole sentences puts, beside the text (each
  // copied side followed by CR LF), the copy kind under kClipFormat: 0 the
  // source side, 1 the translation side, 2 both.  Copy answers 0 when there
  // is nothing to copy, else its status id; Paste a negative value when it
  // did nothing.
  static constexpr char kClipFormat[] = "application/x-PellQentrixClipFlag";
  int Copy();
  int Cut();
  int Paste();
  bool CanPaste() const;
  // Selects the translation side of every sentence, copies it and clears
  // the selection.
  void CopyTranslation();
  // Takes the clipboard's text in: mode 1 in place of the document, else
  // after the last sentence.  The sentences read, or -1 when the clipboard
  // holds no text (or only a line end).
  int LoadFromClipboard(int mode);

  // Keys as the window takes them (also called for the text pane's keys).
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

  // Redraw lock.
  void LockRedraw();
  void UnlockRedraw();
  void Redraw();
  void EnsureCaretVisible();

  // The font: fixed-pitch, preferring a coding font that draws Hangul.
  void SetEditFont(const QFont& font);
  const QFont& editFont() const { return font_; }
  // The caret's rectangle in viewport coordinates (empty when not shown).
  QRect CaretRect();
  // Where a viewport point falls: its sentence, cell and side; false when
  // outside the text areas.  |numberColumn| is set for the number column.
  bool PointToCell(const QPoint& point, TextPosition* position, bool* numberColumn);

  // Auto-scroll while a drag holds the button outside the window: every
  // tick of the timer (100 ms) scrolls one line toward the point and
  // extends the selection to it.
  void OnTimer();
  bool AutoScrolling() const;

  // Where the pointer last stood, which its shape shows.
  enum class PointerArea { kText, kNumbers, kLockColumn };
  PointerArea pointerArea() const { return pointerArea_; }
  static const QCursor& LockCursor();
  static const QCursor& SentenceCursor();

  void Beep();
  void ShowStatus(int id, long long value = 0);

 signals:
  void beeped();
  void modified();
  void statusText(const QString& text);

 protected:
  // Writes |text| as a UTF-8 file: status |done|, or a beep with the
  // message |failed|.
  bool WriteOutput(const QString& path, const std::string& text, int failed, int done);
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int SentenceRows(ScreenLayout& layout, uint32_t sentence) override;
  int Columns(uint16_t side) const;
  int SideLeft(uint16_t side) const;
  // The wrapped line of |sentence| that holds the caret before |cell| on
  // |side|, and that line's first cell and last cell.
  int LineOfCell(uint32_t sentence, uint32_t cell, uint16_t side, uint32_t* first,
                 uint32_t* last);
  int SideLength(uint32_t sentence, uint16_t side) const;
  void SetCaretKeepingSelection(uint32_t sentence, uint16_t column, uint16_t side,
                                bool shift);
  void AfterEdit(uint32_t sentence, bool relayoutAll);
  void UpdateScrollBar();
  void InsertFromLoad(int read, int message, int cut);
  void ExtendDragTo(const QPoint& point);
  // The sentence whose lock cell holds |point|; 0 outside the lock column.
  uint32_t LockColumnSentence(const QPoint& point) const;
  void PaintLock(QPainter& painter, int y, bool highlighted);
  void StopAutoScroll();
  QString CellText(Cell cell);
  void PaintSide(QPainter& painter, int row, uint32_t sentence, uint16_t side, int y);

  uint16_t style_;
  std::unique_ptr<EditorModel> model_;
  std::unique_ptr<ScreenLayout> layout_;
  QFont font_;
  int charWidth_ = 8;
  int lineHeight_ = 16;
  int ascent_ = 12;
  int redrawLock_ = 0;
  uint32_t sentenceMark_ = 0;
  bool pageMode_ = false;
  PointerArea pointerArea_ = PointerArea::kText;
  TextPosition anchor_{1, 1, 0};
  int dragKind_ = 0;  // 1 lock column, 2 number column, 5 text
  // A lock-column click toggles on release while the point stays on it.
  bool lockArmed_ = false;
  uint32_t lockSentence_ = 0;
  uint32_t dragFirstSentence_ = 0;
  QPoint dragPoint_;
  // -1 up, 1 down, 0 while the point is inside the window.
  int autoScrollDirection_ = 0;
  QTimer* autoScroll_;
  bool updatingScrollBar_ = false;
  QHash<Cell, QString> glyphs_;
};

#endif  // VELL_CLIENT_EDITOR_WIDGET_NEDIT_H_
