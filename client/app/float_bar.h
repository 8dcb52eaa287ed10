// The floating button bar of web translation, the drop target of the bar
// and of the view, and the hint that tells what a drop would do.
//
// CBwin floats on top beside the browser (a tool window that stays on top)
// with picture buttons for page translation, translation of the selection,
// dictionary look-up, adding the browser's page to the schedule list, and
// the setup sheet; BROWSER/BUTTON says which show and whether they stand in
// a row or a column (0x80).  While a page is translated the bar turns into
// a stop button with the running logo and a progress bar.  Its place is
// kept in BROWSER/BTNX and BTNY.  A right click on the bar turns it between
// a row and a column (the caption's double click of a mini frame).
//
// The bar stays on top of the browser but never covers the program's own
// modal dialogs: while one is open the bar is out of sight, and it comes
// back when the last one closes (if it was to be shown).
//
// CUrlDropTarget takes web addresses, news references and text dropped from
// the browser: an http (or https) address starts the page command 32870, a
// "news:" reference 32871, text 32872; a local file dropped on the bar
// opens in the main window as File > Open opens it; anything else is
// refused, and so is every drop while the main window is disabled or the
// view is busy.

#ifndef VELL_CLIENT_APP_FLOAT_BAR_H_
#define VELL_CLIENT_APP_FLOAT_BAR_H_

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class CAppSettings;
class CBitmapButtonWnd;
class QMimeData;
class QTimer;

namespace bar_mask {
inline constexpr int kPage = 0x01;
inline constexpr int kSelection = 0x02;
inline constexpr int kDictionary = 0x04;
inline constexpr int kSetup = 0x08;
inline constexpr int kSchedule = 0x10;
inline constexpr int kButtons = 0x1F;
inline constexpr int kVertical = 0x80;
}  // namespace bar_mask

inline constexpr int kBarButtonWidth = 55;
inline constexpr int kBarButtonHeight = 39;
inline constexpr int kBarLogoFrames = 6;
inline constexpr int kBarLogoMs = 1000;

// The bar's pictures by name ("TRANSU", "DICTX", "TRSTOPD" ...: the
// button's name and U up, D down, F focus, X disabled), drawn by code; a
// null picture for another name.
QPixmap DrawBarBitmap(const QString& name);

// The small borderless window beside the cursor during a drag.
class CHint : public QWidget {
 public:
  CHint();
  // Shows |text| near (x, y) of |window|; nothing when (x, y) is where it
  // was placed last.
  void ShowHint(const QString& text, QWidget* window, int x, int y);
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QString text_;
  int last_x_ = -1;
  int last_y_ = -1;
};

class CUrlDropTarget : public QObject {
 public:
  enum Kind { kText = 0, kNews = 1, kUrl = 2, kNothing = 3, kFile = 4 };

  // |can_drop|: the main window is enabled and the view idle.  |dropped|:
  // the dropped text and the command for it, posted to the main window.
  CUrlDropTarget(std::function<bool()> can_drop,
                 std::function<void(const QString& data, int command)> dropped);
  ~CUrlDropTarget() override;

  // Takes the drops of |window| and makes the hint window.
  bool Register(QWidget* window);
  // Takes dropped local files too, for |open| (the floating bar's); without
  // it a local file is left to the window beneath (the main window).
  void set_open_file(std::function<void(const QString& path)> open) {
    open_file_ = std::move(open);
  }

  // The kind of |data| by its formats in order (the last that decides
  // wins), and the text a drop of it gives.  A local file is kFile, its path
  // the text, when the target takes files; else nothing usable here.
  Kind Classify(const QMimeData* data, QString* text) const;
  static int CommandOf(Kind kind);
  static QString HintText(Kind kind);
  // The formats that carry a browser's address: text/uri-list and
  // text/x-moz-url, and BROWSER/IEFORMNAME and NSFORMNAME.
  QStringList UrlFormats() const;

  CHint* hint() { return hint_; }
  Kind kind() const { return kind_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> can_drop_;
  std::function<void(const QString&, int)> dropped_;
  std::function<void(const QString&)> open_file_;
  Kind kind_ = kNothing;
  CHint* hint_ = nullptr;
};

class CBwin : public QWidget {
 public:
  // |settings| outlives the bar; |command| posts a command to the main
  // window; |can_drop| and |main_enabled| as for the drop target.
  CBwin(CAppSettings& settings, std::function<void(int)> command,
        std::function<bool()> main_enabled, std::function<bool()> can_drop,
        std::function<void(const QString&, int)> dropped);
  ~CBwin() override;

  // Makes the buttons and takes drops; false when drops cannot be taken.
  bool CreateBar();
  // Lays the buttons out by BROWSER/BUTTON (again only when it changed, or
  // with |force|).
  void ShowButtons(bool force);
  void SetTranslating(bool on);
  void SetProgress(int percent);
  void EnableButtons(bool enable);
  void MoveBarTo(int x, int y);
  // The browser comes forward and the bar goes to its saved place
  // (BTNX, BTNY).
  void MoveToSavedPos();
  // The browser comes forward and the bar goes to the top right corner of
  // its page (browser_page), else to the saved place.
  void MoveToBrowserCorner();
  // The bar at the top right corner of |page|, else (a null rectangle) at
  // the saved place.
  void MoveToBrowserCorner(const QRect& page);
  // Where the bar starts: its saved place with BUTTONKEEP 1, the browser's
  // corner with 0.
  void MoveToStartPlace();
  // The browser beside the bar: brought forward; where it shows its page on
  // the screen (null when unknown).  Either may be empty.
  std::function<bool()> activate_browser;
  std::function<QRect()> browser_page;
  // Row or column, turned (the setting's 0x80); laid out again unless the
  // bar is translating.
  void ToggleVertical();
  // BTNX and BTNY from the bar's place, and the bar's settings saved.
  void SavePosition();
  // The program ends: a close closes the bar (else its close box hides it
  // through command 32886).
  void set_closing(bool closing) { closing_ = closing; }

  int mask() const { return mask_; }
  bool translating() const { return translating_; }
  int progress() const { return progress_; }
  int current_frame() const { return frame_; }
  // The five command buttons in the order page, selection, dictionary,
  // schedule, setup; and the stop button.
  CBitmapButtonWnd* button(int index) const { return buttons_[index]; }
  CBitmapButtonWnd* stop_button() const { return stop_; }
  CUrlDropTarget* drop_target() { return drop_target_; }
  QTimer* logo_timer() { return logo_timer_; }
  // The logo's next frame (the timer's tick).
  void NextFrame();
  // Whether the bar is out of sight for a modal dialog of the program.
  bool hidden_for_dialog() const { return hidden_for_dialog_; }

  void setVisible(bool visible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int ShownCount() const;
  // Hides the bar while a modal dialog is open, shows it again after.
  void FollowModalDialogs();
  bool vertical() const { return (mask_ & bar_mask::kVertical) != 0; }

  CAppSettings& settings_;
  int mask_ = -1;
  bool closing_ = false;
  bool hidden_for_dialog_ = false;
  std::array<CBitmapButtonWnd*, 5> buttons_{};
  CBitmapButtonWnd* stop_ = nullptr;
  CUrlDropTarget* drop_target_;
  int progress_ = 0;
  bool translating_ = false;
  QTimer* logo_timer_;
  QList<QPixmap> frames_;
  int frame_ = 0;
  std::function<void(int)> command_;
  std::function<bool()> main_enabled_;
};

#endif  // VELL_CLIENT_APP_FLOAT_BAR_H_
