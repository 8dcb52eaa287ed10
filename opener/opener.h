// vorn-opener: the opening screen that vorn shows while it starts.
//
// One top-most window with the product's picture, shown for 1.5 seconds; it
// then closes and the program ends.  It reads no settings, writes no files
// and talks to no other program.
//
// Command line: each argument, a leading "/" or "-" taken off, is compared
// without regard to case with "EJ", "JE", "EJSCHOOL" and "JESCHOOL"; anything
// else is ignored.  The EJ editions have no opening screen of their own: the
// program then ends at once without a window.  "--help" prints the usage and
// ends the program before any window.

#ifndef VELL_OPENER_OPENER_H_
#define VELL_OPENER_OPENER_H_

#include <QDialog>
#include <QStringList>
#include <QTimer>

inline constexpr int kOpenerShowMs = 1500;

struct COpenerCommandLineInfo {
  bool ej_flag = false;
  bool je_flag = false;
  bool school_flag = false;
  bool help = false;

  static COpenerCommandLineInfo Parse(const QStringList& arguments);
  static const char* Usage();
};

class COpenerDlg : public QDialog {
  Q_OBJECT

 public:
  explicit COpenerDlg(bool school, QWidget* parent = nullptr);

  bool school() const { return school_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnTimer();

  bool school_;
  QTimer timer_;
};

// Runs the program; its exit status.
int RunOpener(int argc, char** argv);

#endif  // VELL_OPENER_OPENER_H_
