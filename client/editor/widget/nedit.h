// NEdit: the edit window of a translation document.  Each sentence's
// number stands in a left column, its source text and, in the bilingual
// kinds, its translation beside it, wrapped by the ScreenLayout; the window
// holds the caret and the block selection, turns keys, committed input-method
// text and the mouse into edits of its TextStore, and reads and writes the
// plain-text forms of the document.  An input method's composition is drawn
// at the caret until it is committed, and the input method is told where
// the caret is whenever it moves.
//
// Typed and deleted characters stay in the store's edit cache of their
// sentence (TextStore::BeginEditSentence): the whole edit of that sentence
// can be undone until another sentence is edited, a block or whole
// sentences change, or the document is saved or read.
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
#include <QFontMetrics>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "client/editor/model/edit_colors.h"
#include "client/editor/model/editor_model.h"
#include "client/editor/model/screen_layout.h"
#include "client/editor/model/text_finder.h"
#include "client/editor/widget/find_dialog.h"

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
  // Whether every sentence of |first| to |last| is locked (false for
  // sentence 0 or an empty range); it asks the store's count, not each
  // sentence.
  bool SentencesLocked(uint32_t first, uint32_t last) const;
  // Sets or clears the lock of sentences |first| to |last|; a change counts
  // as an edit of the document.
  void SetSentenceLocks(uint32_t first, uint32_t last, bool locked);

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
  // CP949 lacks goes in as its fold (text_encoding::Utf8ToCp949Folding), and
  // one without a fold is refused with a beep.  The characters taken.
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

  // One sentence's text and cells (side 0 source, 1 translation; cells
  // count from 1).  A change repaints the sentence and marks the document
  // changed; one the store refuses beeps.  The store's status.
  int SetSentenceText(uint32_t sentence, const std::string& cp949, uint16_t side);
  int SetSentenceCells(uint32_t sentence, const CellString& cells, uint16_t side);
  // Inserts before cell |cell| (past the end: at the end); the new cells
  // take the attribute and user value of the cell there.
  int InsertCells(uint32_t sentence, uint32_t cell, const CellString& cells,
                  uint16_t side);
  int ReplaceCells(uint32_t sentence, uint32_t cell, uint32_t count,
                   const CellString& cells, uint16_t side);
  int DeleteCells(uint32_t sentence, uint32_t cell, uint32_t count, uint16_t side);
  int ClearSentence(uint32_t sentence, uint16_t side);
  // One side as CP949 text; mode 1 with its inline tags put back.
  std::string GetSentenceText(uint32_t sentence, uint16_t side, int mode = 0);
  // A cell's attribute (the highlight bit 0x200 cleared), its high byte and
  // its user value.
  uint16_t GetCellAttr(uint32_t sentence, uint32_t cell, uint16_t side) const;
  int SetCellAttr(uint32_t sentence, uint32_t cell, uint16_t value, uint16_t side);
  uint16_t GetCellAttrHigh(uint32_t sentence, uint32_t cell, uint16_t side) const;
  int SetCellAttrHigh(uint32_t sentence, uint32_t cell, uint16_t high, uint16_t side);
  uint16_t GetCellUser(uint32_t sentence, uint32_t cell, uint16_t side) const;
  int SetCellUser(uint32_t sentence, uint32_t cell, uint16_t value, uint16_t side);
  // Phrase marks on single cells (sentence_ops::MarkPhraseCell).
  int MarkPhraseCell(uint32_t sentence, uint32_t cell, int mode, uint16_t kind,
                     uint16_t side);
  int GetCellUserField(uint32_t sentence, uint32_t cell, int mode, uint16_t side) const;
  bool HasMarkedCells(uint32_t sentence, uint16_t side) const;
  // Every attribute back to 210 and user value to 0; the cells changed.
  int ResetSentenceAttrs(uint32_t sentence, uint16_t side);
  // The sentence's packed marked spans and data block in the work file.
  int PutSentenceExtra(uint32_t sentence, uint16_t workValue, const void* data,
                       uint32_t dataLength, const void* spans, uint32_t spansLength);
  int GetSentenceExtra(uint32_t sentence, uint16_t* workValue, void* data,
                       uint32_t* dataLength, void* spans, uint32_t* spansLength);
  // Writes the sentence being edited back and forgets the last edit kind.
  void CommitEdit();
  uint16_t GetUndoKind() const { return model_->store.GetLastEditKind(); }
  int CellToByteOffset(uint32_t sentence, uint32_t cell, uint16_t side) const;
  uint32_t FindWordEdge(uint32_t sentence, uint32_t cell, int direction, uint16_t mask,
                        uint16_t side) const;

  // Selection.  Mode 1 puts the caret before the first selected cell, 2
  // after the last (both scroll it into view), 3 only repaints.  The
  // layout's answer: 0 unchanged, 1 new, 2 changed, -1 cleared.
  int SetSelection(const TextPosition& from, const TextPosition& to, int mode);
  // Whole sentences |first| to |last|: of the source (0), the translation
  // (1) or in the number column (2).
  int SelectSentenceRange(uint32_t first, uint32_t last, int which);
  void SelectAll(int which);
  BlockRange GetSelection() const { return layout_->selection(); }
  // The sentences the selection spans, or the caret's sentence without one.
  void GetSelectedSentences(uint32_t* first, uint32_t* last) const;
  void ClearSelection();
  // The selected cells of one side as CP949 text (the first correspondence
  // mark, a selection inside one sentence, or the word at the caret); empty
  // when there is none.
  std::string GetSelectedText(uint16_t side) const;

  // Find and replace on the caret's side (text_finder.h).  ShowFindDialog
  // opens a new modeless dialog, the replace form unless |findOnly|, with
  // the selected stretch as its find text.  FindText searches with the
  // finder's texts (kLastOptions: the last options) and selects the match; a
  // search that finds nothing beeps and shows 40032.  ReplaceOnce and
  // ReplaceAll do what the dialog's buttons do; each replacement is one
  // edit for Undo, a replace-all too, and ReplaceAll beeps when there was
  // nothing to replace.  Each answers as the finder does.
  void ShowFindDialog(bool findOnly);
  int FindText(uint16_t options);
  int ReplaceOnce(uint16_t options);
  int ReplaceAll(uint16_t options);
  // The find and replace texts (UTF-8; CP949 inside the finder).
  void SetFindTexts(const QString& find, const QString& replace);
  const TextFinder& finder() const { return finder_; }
  CFindDialog* findDialog() const { return findDialog_; }

  // Correspondence marks: |table| holds the source and translation range
  // counts, then a byte offset and a byte length for each range (at most 10
  // a side).  They show until a key or an edit clears them.
  void HighlightCorrespondence(uint32_t sentence, const int16_t* table);
  uint32_t GetCorrespondenceMarks(std::vector<HighlightRange>* source,
                                  std::vector<HighlightRange>* translation) const;
  // The current-sentence mark in the number column.
  void SetSentenceMark(uint32_t sentence);
  void ClearSentenceMark() { SetSentenceMark(0); }
  uint32_t sentenceMark() const { return sentenceMark_; }

  // Scrolling: the sentence at the top, lines and pages, a cell into view.
  void ScrollToSentence(uint32_t sentence);
  void ScrollLines(int delta);
  void ScrollPage(int direction);
  void EnsureCellVisible(uint32_t sentence, uint32_t cell, uint16_t side);

  // The whole side as text, sentences joined by CR LF.  GetAllText with a
  // buffer writes at most |length| bytes with the NUL (stopping before a
  // sentence that would not fit); with |length| 0 or less it writes the
  // file |path| instead (UTF-8).  The bytes written, -1 when the file
  // cannot be written.
  int GetAllText(int length, char* buffer, const QString& path, uint16_t side);
  int GetAllTextSize(uint16_t side) const;
  // Text loads strip each line's leading quote marks (mail's ">") while
  // on; |characters| empty means ">|".
  virtual void SetQuoteStrip(bool on, const std::string& characters = {});
  bool quoteStrip() const { return quoteStrip_; }

  // Colours: the four phrase colours of the settings (0x00BBGGRR): start
  // and continuation backgrounds, text of the plain and of the tag kinds.
  void SetEditColors(uint32_t startBackground, uint32_t continuationBackground,
                     uint32_t plainPhraseText, uint32_t tagPhraseText);
  const edit_colors::Palette& editPalette() const { return palette_; }
  QColor PaletteColor(int index) const;
  // The metrics of the single-byte cells' face.
  QFontMetrics GetFontMetrics() const { return QFontMetrics(cellFont_); }

  // Keys as the window takes them (also called for the text pane's keys).
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

  // Redraw lock.
  void LockRedraw();
  void UnlockRedraw();
  void Redraw();
  void EnsureCaretVisible();
  // Whether the caret's line is on the screen.
  bool IsCaretInView();

  // The font: fixed-pitch, preferring a coding font that draws Hangul; a
  // proportional face draws the Hangul, a fixed-pitch face the single-byte
  // cells (cellFont).
  void SetEditFont(const QFont& font);
  const QFont& editFont() const { return font_; }
  // The face the single-byte cells are drawn in: the edit font, or for a
  // proportional one a fixed-pitch face of the same cell grid.
  const QFont& cellFont() const { return cellFont_; }
  // The caret's rectangle in viewport coordinates (empty when not shown).
  QRect CaretRect();
  // Where the input method's caret stands, in the window's coordinates:
  // the caret moved on by the composed text before the input method's
  // cursor.  The composition is drawn at the caret and is not in the
  // document.
  QRect InputCaretRect();
  const QString& composition() const { return preedit_; }
  // What the input method asks: the caret rectangle, the font, the caret's
  // sentence side as the surrounding text and the caret in it.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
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
  void PaintComposition(QPainter& painter, const QRect& caret);
  // Tells the input method where the caret is when it moved.
  void TellInputMethod();
  void ReplaceAroundCaret(const QInputMethodEvent* event);
  // The text of the first |cells| cells of a sentence side, and in *whole
  // the whole side (UTF-16, as the input method counts).
  QString SideTextBefore(uint32_t sentence, uint16_t side, uint32_t cells,
                         QString* whole);
  void StopAutoScroll();
  QString CellText(Cell cell);
  void PaintSide(QPainter& painter, int row, uint32_t sentence, uint16_t side, int y,
                 bool selected);
  // The caret and selection as the finder sees them, and the finder's
  // answer shown: the match selected, or the window after a replacement.
  FindPlace GetFindPlace() const;
  int ApplyFind(int result, const FindPlace& place, uint16_t options, int replacedBefore);
  void OnFindDialogCommand(int which);
  // After a change of one sentence through the public operations: the
  // document changed and the sentence repainted, or a beep for a refusal.
  int AfterChange(uint32_t sentence, int result);

  uint16_t style_;
  std::unique_ptr<EditorModel> model_;
  std::unique_ptr<ScreenLayout> layout_;
  QFont font_;
  QFont cellFont_;
  int charWidth_ = 8;
  int lineHeight_ = 16;
  int ascent_ = 12;
  int redrawLock_ = 0;
  uint32_t sentenceMark_ = 0;
  bool pageMode_ = false;
  bool quoteStrip_ = false;
  std::string quotes_ = ">|";
  edit_colors::Palette palette_{};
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
  // Set while clipboard text is loaded, whose limits have their own words.
  bool pasting_ = false;
  bool workFileWarned_ = false;
  // The input method's composition, drawn at the caret and not yet in the
  // document, and the input method's cursor inside it.
  QString preedit_;
  int preeditCursor_ = 0;
  // The caret rectangle the input method was last told.
  QRect imeCaret_;
  TextFinder finder_;
  QPointer<CFindDialog> findDialog_;
};

#endif  // VELL_CLIENT_EDITOR_WIDGET_NEDIT_H_
