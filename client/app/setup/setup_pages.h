// The setup sheet's pages as widgets.  Each page shows the values of its
// part of SetupSheetModel (client/core/setup) and reads them back; what the
// values mean and how they are checked lives in the model.
//
// A page fills its controls the first time it comes to the front (Init,
// which also marks it shown, so that OK writes it back), again after the
// defaults button (Fill), and gives its controls' values to the model on OK
// (Read).  Controls carry the object name "c" + their number (c1013, ...), so
// tests and screenshots find them.
//
// The choosers (files, fonts, colours) are members that tests replace.

#ifndef VELL_CLIENT_APP_SETUP_SETUP_PAGES_H_
#define VELL_CLIENT_APP_SETUP_SETUP_PAGES_H_

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QWidget>
#include <functional>

#include "client/core/setup/setup_sheet_model.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// A swatch that fills its whole area with one colour.
class ColorWin1 : public QWidget {
  Q_OBJECT
 public:
  explicit ColorWin1(QWidget* parent = nullptr);
  void SetColor(uint32_t color_ref);
  uint32_t color() const { return color_; }
  QSize sizeHint() const override { return {48, 20}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t color_ = 0;
};

class CSetupPage : public QWidget {
  Q_OBJECT
 public:
  CSetupPage(SetupSheetModel& model, int page, QWidget* parent);
  int page() const { return page_; }
  // The first time the page is in front: marks it shown and fills it.
  void Init();
  bool initialised() const { return initialised_; }
  // Controls from the model's values; the model's values from the controls.
  virtual void Fill() = 0;
  virtual void Read() = 0;

 protected:
  // A check box named "c" + |id|; with |field|, Fill and Read carry it.
  QCheckBox* Check(int id, const char* text, int32_t* field = nullptr);
  // The bound check boxes from their fields, and back.
  void FillChecks();
  void ReadChecks();
  QWidget* Named(QWidget* widget, int id);
  SetupSheetModel& model_;

 private:
  int page_;
  bool initialised_ = false;
  QList<QPair<QCheckBox*, int32_t*>> checks_;
};

// "번역": the translation modes.
class CModePage : public CSetupPage {
  Q_OBJECT
 public:
  CModePage(SetupSheetModel& model, QWidget* parent = nullptr);
  void Fill() override;
  void Read() override;
  // The spelling check's level: spelling only, or spelling and grammar.
  QRadioButton* spelling_only() { return levels_[0]; }
  QRadioButton* spelling_and_grammar() { return levels_[1]; }

 private:
  QRadioButton* levels_[2] = {};
};

// "사전": the dictionaries the server uses besides its own.
class CDicPage : public CSetupPage {
  Q_OBJECT
 public:
  CDicPage(SetupSheetModel& model, QWidget* parent = nullptr);
  void Fill() override;
  void Read() override {}  // the list is edited in place
  // Chooses a dictionary file to open; empty when cancelled.
  std::function<QString()> choose_file;
  QListWidget* list() { return list_; }

 private:
  void UpdateButtons();
  void Refill(int selected);
  int SelectedRow() const;
  void OnOpen();

  QListWidget* list_;
  QPushButton* open_;
  QPushButton* close_;
  QPushButton* writable_;
  QAbstractButton* moves_[4];
};

// "인터넷 번역과 버튼": the browser and the floating bar's buttons.
class CBrwsPage : public CSetupPage {
  Q_OBJECT
 public:
  CBrwsPage(SetupSheetModel& model, QWidget* parent = nullptr);
  void Fill() override;
  void Read() override;
  // Chooses the program of browser kind 0; empty when cancelled.
  std::function<QString(const QString& current)> choose_program;
  // The program taken without asking when kind 0 has none.
  QString default_program = QStringLiteral("/usr/bin/chromium");

 private:
  void OnKind(int kind);
  void EnableForKind(int kind);

  QRadioButton* kinds_[3];
  QLineEdit* ns_path_;
  QLineEdit* ie_path_;
  QPushButton* ns_browse_;
  QCheckBox* close_;
  QCheckBox* buttons_[5];
  QCheckBox* vertical_;
  QCheckBox* keep_;
  int kind_ = 2;
  bool handling_ = false;
};

// "환경": web translation and the cache.
class CEnvPage : public CSetupPage {
  Q_OBJECT
 public:
  CEnvPage(SetupSheetModel& model, QWidget* parent = nullptr);
  void Fill() override;
  void Read() override;
  // The quote characters' field was left: a text the model refuses is
  // answered with its message and replaced by the stored one.
  void CheckRefStrField();
  // Called after the cache button emptied the cache folder: the program
  // resets every schedule's result there (the translations are gone).
  static std::function<void()>& cache_cleaned();

 private:
  QSpinBox* cache_size_;
  QSpinBox* cache_days_;
  QCheckBox* ref_cut_;
  QLineEdit* ref_str_;
};

// "폰트와 배색": the edit font and the four colours.
class CFontColorPage : public CSetupPage {
  Q_OBJECT
 public:
  CFontColorPage(SetupSheetModel& model, QWidget* parent = nullptr);
  void Fill() override;
  void Read() override {}  // the choosers write the model at once
  // The font chooser over |current|; false when cancelled.
  std::function<bool(const QFont& current, QFont* chosen)> choose_font;
  // The colour chooser over |current|; invalid when cancelled.
  std::function<QColor(const QColor& current, const QString& title)> choose_color;
  // The desktop's font as the settings keep fonts.
  static setup::LogFont SystemLogFont();
  static setup::LogFont ToLogFont(const QFont& font);

 private:
  void OnFont();
  void OnColor(int index);
  uint32_t* ColorOf(int index);

  QLabel* face_;
  ColorWin1* swatches_[4];
};

// "고도 설정": the options that make up the translation cache's key.
class CAdvPage : public CSetupPage {
  Q_OBJECT
 public:
  CAdvPage(SetupSheetModel& model, QWidget* parent = nullptr);
  void Fill() override;
  void Read() override;

 private:
  QCheckBox* bits_[setup::kCacheMaskBits];
  QSpinBox* disk_free_;
};

#endif  // VELL_CLIENT_APP_SETUP_SETUP_PAGES_H_
