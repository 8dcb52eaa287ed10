/*
 * Runs the opening screen. The arguments are parsed into edition flags; help is printed without
 * any window, and the EJ editions end at once. Otherwise a frameless top-most dialog shows the
 * drawn picture and three text lines, then closes itself through a single-shot timer started when
 * it is first shown.
 */
#include "opener/opener.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <cstdio>

#include "opener/art/product_art.h"

namespace {

// The texts of the screen.
constexpr char kRightsLine[] = "Orvane EK 영한 번역 시스템";
constexpr char kNotice[] = "번역 엔진을 준비하고 있습니다…";
constexpr char kSecondRightsLine[] =
    "© Orvane. 이 프로그램은 저작권법의 보호를 받습니다.";

// Each label is owned by |parent| and deleted along with the dialog.
QLabel* Line(const char* text, Qt::Alignment alignment, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setAlignment(alignment);
  return label;
}

}  // namespace

COpenerCommandLineInfo COpenerCommandLineInfo::Parse(const QStringList& arguments) {
  COpenerCommandLineInfo info;
  // Starts at 1 to skip the program name.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    QString argument = arguments[i];
    // Checked before the prefix is stripped; only one leading character is removed, so "--ej"
    // becomes "-EJ" and matches nothing.
    if (argument == QLatin1String("--help")) info.help = true;
    if (argument.startsWith(QLatin1Char('/')) || argument.startsWith(QLatin1Char('-')))
      argument.remove(0, 1);
    argument = argument.toUpper();
    // Flags are only ever set, never cleared: "EJ JE" sets both, and the SCHOOL forms also set
    // school_flag.
    if (argument == QLatin1String("EJ")) {
      info.ej_flag = true;
    } else if (argument == QLatin1String("JE")) {
      info.je_flag = true;
    } else if (argument == QLatin1String("EJSCHOOL")) {
      info.ej_flag = info.school_flag = true;
    } else if (argument == QLatin1String("JESCHOOL")) {
      info.je_flag = info.school_flag = true;
    }
  }
  return info;
}

const char* COpenerCommandLineInfo::Usage() {
  return "Usage: vorn-opener [EJ|JE|EJSCHOOL|JESCHOOL]\n"
         "  Shows the opening screen of vorn for 1.5 seconds (none for the EJ\n"
         "  editions).  A switch may start with - or /, in any case; any other\n"
         "  argument is ignored.\n";
}

COpenerDlg::COpenerDlg(bool school, QWidget* parent)
    : QDialog(parent,
              Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      school_(school) {
  setObjectName(QStringLiteral("opener101"));
  setWindowIcon(QIcon(QPixmap::fromImage(DrawProgramMark(64))));
  setWindowTitle(QStringLiteral("Orvane EK"));
  QFont font(QStringLiteral("NanumGothic"));
  font.setPointSize(9);
  setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(27, 21, 27, 18);
  layout->setSpacing(10);
  auto* picture = new QLabel(this);
  // The test looks the picture up by this object name.
  picture->setObjectName(QStringLiteral("picture"));
  picture->setPixmap(QPixmap::fromImage(DrawProductPicture()));
  // Fixed to the picture's design size, so the layout neither stretches nor crops it.
  picture->setFixedSize(kPictureWidth, kPictureHeight);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  layout->addWidget(Line(kRightsLine, Qt::AlignHCenter, this));
  layout->addWidget(Line(kNotice, Qt::AlignRight, this));
  layout->addWidget(Line(kSecondRightsLine, Qt::AlignHCenter, this));
  // The selector names the class, which Qt matches through the class name that Q_OBJECT provides.
  setStyleSheet(
      QStringLiteral("COpenerDlg { background: white; border: 1px solid #163a70; }"));
  timer_.setSingleShot(true);
  // A coarse timer may fire up to 5 % early; the screen stays its full time.
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kOpenerShowMs);
  connect(&timer_, &QTimer::timeout, this, &COpenerDlg::OnTimer);
}

void COpenerDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Started only when idle, so a second show event while the timer runs does not lengthen the
  // screen's time.
  if (!timer_.isActive()) timer_.start();
}

void COpenerDlg::OnTimer() {
  timer_.stop();
  // accept() hides the dialog and ends the exec() in RunOpener.
  accept();
}

int RunOpener(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  COpenerCommandLineInfo info = COpenerCommandLineInfo::Parse(arguments);
  // Help is printed before any QApplication exists, so it works without a display.
  if (info.help) {
    std::fputs(COpenerCommandLineInfo::Usage(), stdout);
    return 0;
  }
  QApplication app(argc, argv);
  // The EJ editions have no screen of their own.
  if (info.ej_flag) return 0;
  // The exit status is 0 on every path; the dialog's result is not used.
  COpenerDlg dialog(info.school_flag);
  dialog.exec();
  return 0;
}
