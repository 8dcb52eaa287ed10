// CSetupSheet: the modal sheet "설정" in which the person edits the
// workbench's settings, one tab per page (setup_pages.h) over one run of
// SetupSheetModel.  OK writes back the pages that were shown and applies
// them at once (the server's modes and dictionaries, the edit window's font
// and colours); "기본값(&A)" resets the page in front to its built-in values
// (nothing is saved until OK); Cancel saves nothing and puts the dictionary
// list back.  The page in front is remembered for the next run.
//
// ApplySetupSheet runs the sheet over theSettings; the setup command and the
// automation's TranSetup reach it through the application.  A part of the
// program that posts the setup command for one page (the dictionaries, say)
// calls setup::RememberPage(page) first: the sheet opens on it.

#ifndef VELL_CLIENT_APP_SETUP_SETUP_SHEET_H_
#define VELL_CLIENT_APP_SETUP_SETUP_SHEET_H_

#include <QDialog>
#include <QList>

#include "client/app/setup/setup_pages.h"
#include "client/core/setup/setup_sheet_model.h"

class QPushButton;
class QTabWidget;

class CSetupSheet : public QDialog {
  Q_OBJECT
 public:
  // Opens on |start_page| (a setup::Page) when it is a page of this run,
  // else on the page last in front, else on the dictionaries.
  CSetupSheet(CAppSettings& settings, QWidget* parent = nullptr, int start_page = -1);

  SetupSheetModel& model() { return model_; }
  QTabWidget* tabs() { return tabs_; }
  CSetupPage* page(int index) const { return pages_.value(index); }
  int current_page() const;
  QPushButton* ok_button() { return ok_; }
  QPushButton* defaults_button() { return defaults_; }
  QPushButton* cancel_button() { return cancel_; }
  // Whether the last OK applied everything (the server took the modes and
  // the dictionaries).
  bool applied() const { return applied_; }

  // The defaults button: the page in front to its built-in values.
  void OnDefaults();

  void accept() override;
  void reject() override;

 private:
  void OnPageShown(int index);

  SetupSheetModel model_;
  QTabWidget* tabs_;
  QList<CSetupPage*> pages_;
  QPushButton* ok_;
  QPushButton* defaults_;
  QPushButton* cancel_;
  bool applied_ = false;
};

// Runs the sheet over theSettings; true when it closed with OK.
bool ApplySetupSheet(QWidget* parent, int start_page = -1);

#endif  // VELL_CLIENT_APP_SETUP_SETUP_SHEET_H_
