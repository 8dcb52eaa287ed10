/*
 * Builds the pages of the setup sheet as Qt widgets over one shared SetupSheetModel. Each page's
 * constructor lays out and connects its controls, Fill copies the model's values into them, and
 * Read copies them back. CSetupPage::Init marks the page shown in the model and fills it the first
 * time only, so later visits keep the user's edits. Check boxes created with a field pointer are
 * kept in checks_ and filled and read in bulk. Dialogs for files, programs, fonts and colours go
 * through std::function members so they can be replaced, and colours are stored as integers with
 * red in the low byte.
 */
#include "client/app/setup/setup_pages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "client/core/messages.h"
#include "client/core/settings_store.h"
#include "client/core/setup/setup_texts.h"

namespace {

QString T(const char* text) { return QString::fromUtf8(text); }

// Red comes from the low byte, green from the next and blue from the third; for example 0x00FF8000
// gives red 0, green 128, blue 255.
QColor ToQColor(uint32_t ref) {
  return QColor(int(ref & 0xFF), int(ref >> 8 & 0xFF), int(ref >> 16 & 0xFF));
}

// The inverse of ToQColor: alpha is dropped and the top byte is always zero.
uint32_t ToColorRef(const QColor& c) {
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// Turns a box's state into the 1 or 0 that the model's int32_t fields hold.
int32_t On(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// Joined with "DIR" and "FILTER" to make the keys under which the dictionary dialog's folder and
// filter are kept in the directory section.
constexpr char kDictDialogPrefix[] = "USERDIC";

}  // namespace

// ColorWin1.

ColorWin1::ColorWin1(QWidget* parent) : QWidget(parent) {
  setMinimumSize(48, 20);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColorWin1::SetColor(uint32_t color_ref) {
  color_ = color_ref;
  update();
}

// Fills the whole swatch with the colour, then frames it in the text colour; the rectangle is
// shrunk by one pixel on the right and bottom so the outline stays inside the widget.
void ColorWin1::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(color_));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// CSetupPage.

CSetupPage::CSetupPage(SetupSheetModel& model, int page, QWidget* parent)
    : QWidget(parent), model_(model), page_(page) {}

// Only the first call does anything, so showing a page again never overwrites edits with the
// model's values.
void CSetupPage::Init() {
  if (initialised_) return;
  initialised_ = true;
  model_.MarkShown(page_);
  Fill();
}

// The object name is "c" followed by the id, e.g. 1005 gives "c1005", which lets a control be
// looked up by its id.
QWidget* CSetupPage::Named(QWidget* widget, int id) {
  widget->setObjectName(QStringLiteral("c%1").arg(id));
  return widget;
}

// With a null field the box is not put in checks_, and the page must fill and read it itself, as
// the browser and advanced pages do.
QCheckBox* CSetupPage::Check(int id, const char* text, int32_t* field) {
  auto* box = new QCheckBox(T(text), this);
  Named(box, id);
  if (field != nullptr) checks_.append({box, field});
  return box;
}

// Any nonzero field counts as checked.
void CSetupPage::FillChecks() {
  for (const auto& [box, field] : checks_) box->setChecked(*field != 0);
}

// Writes back only 1 or 0, so a stored 2 becomes 1 after a Read.
void CSetupPage::ReadChecks() {
  for (const auto& [box, field] : checks_) *field = On(box);
}

// CModePage.

CModePage::CModePage(SetupSheetModel& model, QWidget* parent)
    : CSetupPage(model, setup::kModePage, parent) {
  // Every box here is bound to a mode field, so FillChecks and ReadChecks handle them all.
  setup::ModeValues& v = model_.mode;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Check(1005, "대문자/소문자를 구별하지 않고 번역하기(&U)", &v.up));
  layout->addWidget(Check(1006, "긴 문장을 절/구별로 끊어 번역하기(&L)", &v.long_split));
  layout->addWidget(Check(1007, "명령문을 평서문으로 번역하기(&I)", &v.meirei));
  layout->addWidget(Check(1013, "높임말로 번역하기(&J)", &v.desumasu));
  layout->addWidget(Check(1047, "학습 사전을 사용하여 번역하기 (&G)", &v.use_learn));
  // The level the spelling check starts at (SPELL/LEVEL).
  auto* spelling = new QGroupBox(T("맞춤법 검사"), this);
  auto* spelling_layout = new QVBoxLayout(spelling);
  levels_[0] = new QRadioButton(T("철자만 검사(&P)"), spelling);
  levels_[1] = new QRadioButton(
      T("철자와 문법 검사: 반복된 단어, a와 an, 문장의 첫 대문자 등(&M)"), spelling);
  for (QRadioButton* level : levels_) spelling_layout->addWidget(level);
  Named(levels_[0], 1201);
  Named(levels_[1], 1202);
  layout->addWidget(spelling);
  layout->addStretch();
}

void CModePage::Fill() {
  FillChecks();
  // Level 0 selects the first button; 1 or 2 selects the second.
  levels_[model_.spell.level == 0 ? 0 : 1]->setChecked(true);
}

void CModePage::Read() {
  ReadChecks();
  // A stored level of every rule (2) stays while the second box is on.
  if (levels_[0]->isChecked()) {
    model_.spell.level = 0;
  } else if (model_.spell.level == 0) {
    model_.spell.level = 1;
  }
}

// CDicPage.

CDicPage::CDicPage(SetupSheetModel& model, QWidget* parent)
    : CSetupPage(model, setup::kDictPage, parent) {
  auto* label = new QLabel(T("사전 설정(&I)"), this);
  list_ = new QListWidget(this);
  Named(list_, 1004);
  label->setBuddy(list_);
  open_ = new QPushButton(T("열기(&O)"), this);
  close_ = new QPushButton(T("닫기(&C)"), this);
  writable_ = new QPushButton(T("써 넣기 사전(&W)"), this);
  Named(open_, 1005);
  Named(close_, 151);
  Named(writable_, 1007);
  // To the top, one up, one down, to the end.
  const struct {
    int id;
    const char* text;
    const char* tip;
  } moves[] = {{1009, "▲\n▲", "맨 위로"},
               {1010, "▲", "위로"},
               {1011, "▼", "아래로"},
               {1012, "▼\n▼", "맨 아래로"}};
  auto* arrows = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto* button = new QToolButton(this);
    button->setText(T(moves[i].text));
    button->setToolTip(T(moves[i].tip));
    button->setFixedSize(36, 40);
    Named(button, moves[i].id);
    moves_[i] = button;
    arrows->addWidget(button);
  }
  arrows->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(open_);
  buttons->addWidget(close_);
  buttons->addWidget(writable_);
  buttons->addStretch();
  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(list_, 1, 0);
  grid->addLayout(arrows, 1, 1);
  grid->addLayout(buttons, 2, 0, 1, 2);

  // Starts in the folder last used, or the data folder when none is stored; on acceptance it saves
  // the chosen file's folder, resets the filter index to 0 and syncs. Cancelling returns an empty
  // path and writes nothing.
  choose_file = [this] {
    QString folder = ReadSettingString(
        section::kDir, QLatin1String(kDictDialogPrefix) + "DIR", QString());
    if (folder.isEmpty()) folder = model_.settings().data_folder();
    // A name of a file that is not there yet is taken too: opening it is
    // how a new user dictionary is made (the page asks first).
    QFileDialog dialog(this, T("사전 열기"), folder, T("사용자 사전 (*.udc)"));
    dialog.setObjectName(QStringLiteral("DictFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // some refuse new names
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets a name that does not exist be accepted, and the default suffix adds ".udc" when
    // the typed name has none.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("udc"));
    dialog.setLabelText(QFileDialog::Accept, T("열기"));
    dialog.setLabelText(QFileDialog::FileName, T("사전 이름(새 사전은 새 이름):"));
    const QString path =
        dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
            ? dialog.selectedFiles().first()
            : QString();
    if (!path.isEmpty()) {
      SettingsStore& store = AppSettingsStore();
      store.WriteString(section::kDir, QLatin1String(kDictDialogPrefix) + "DIR",
                        QFileInfo(path).absolutePath());
      store.WriteInt(section::kDir, QLatin1String(kDictDialogPrefix) + "FILTER", 0);
      store.Sync();
    }
    return path;
  };
  // The buttons depend on the selected row, so they are recomputed whenever it changes.
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(open_, &QPushButton::clicked, this, &CDicPage::OnOpen);
  connect(close_, &QPushButton::clicked, this, [this] {
    // After a close, -1 leaves no row selected.
    if (model_.dict.Close(SelectedRow())) Refill(-1);
  });
  connect(writable_, &QPushButton::clicked, this, [this] {
    if (model_.dict.MakeWritable(SelectedRow())) Refill(model_.dict.selected());
  });
  // Member-function pointers in the same order as moves_: top, up, down, bottom. Each click calls
  // the matching one with the selected row and refills only when it returns true.
  bool (DictPageModel::*const kMoves[])(int) = {
      &DictPageModel::MoveToTop, &DictPageModel::MoveUp, &DictPageModel::MoveDown,
      &DictPageModel::MoveToBottom};
  for (int i = 0; i < 4; ++i) {
    auto move = kMoves[i];
    connect(moves_[i], &QAbstractButton::clicked, this, [this, move] {
      if ((model_.dict.*move)(SelectedRow())) Refill(model_.dict.selected());
    });
  }
}

int CDicPage::SelectedRow() const { return list_->currentRow(); }

void CDicPage::Fill() { Refill(model_.dict.selected()); }

// Rebuilds the list from the model's rows and then selects a row. The explicit UpdateButtons
// covers the case where the current row does not change and so no currentRowChanged fires.
void CDicPage::Refill(int selected) {
  list_->clear();
  list_->addItems(model_.dict.Rows());
  list_->setCurrentRow(selected);
  UpdateButtons();
}

void CDicPage::UpdateButtons() {
  const int row = SelectedRow();
  const DictPageModel& dict = model_.dict;
  open_->setEnabled(dict.CanOpen());
  close_->setEnabled(dict.CanClose(row));
  writable_->setEnabled(dict.CanMakeWritable(row));
  // Both upward buttons follow CanMoveUp and both downward ones CanMoveDown.
  moves_[0]->setEnabled(dict.CanMoveUp(row));
  moves_[1]->setEnabled(dict.CanMoveUp(row));
  moves_[2]->setEnabled(dict.CanMoveDown(row));
  moves_[3]->setEnabled(dict.CanMoveDown(row));
}

// An empty path, from a cancel or from an unset chooser, does nothing. Only kAdded and
// kAlreadyListed redraw the list; any other result leaves it as it is.
void CDicPage::OnOpen() {
  const QString path = choose_file ? choose_file() : QString();
  if (path.isEmpty()) return;
  DictPageModel::OpenResult result = model_.dict.Open(path, SelectedRow());
  if (result == DictPageModel::OpenResult::kAdded ||
      result == DictPageModel::OpenResult::kAlreadyListed)
    Refill(model_.dict.selected());
}

// CBrwsPage.

CBrwsPage::CBrwsPage(SetupSheetModel& model, QWidget* parent)
    : CSetupPage(model, setup::kBrowserPage, parent) {
  auto* browser = new QGroupBox(T("인터넷 번역"), this);
  kinds_[0] = new QRadioButton(T("크로미움"), browser);
  kinds_[1] = new QRadioButton(T("데스크톱의 기본 브라우저"), browser);
  kinds_[2] = new QRadioButton(T("인터넷 번역을 사용하지 않음"), browser);
  Named(kinds_[0], 1059);
  Named(kinds_[1], 1060);
  Named(kinds_[2], 1061);
  ns_path_ = new QLineEdit(browser);
  ie_path_ = new QLineEdit(browser);
  Named(ns_path_, 1055);
  Named(ie_path_, 1048);
  ns_browse_ = new QPushButton(T("검색(&I)"), browser);
  Named(ns_browse_, 1056);
  // The desktop's browser is the one xdg-open chooses: it has no program to
  // name here.
  ie_path_->setVisible(false);
  // Built without a field, so Fill and Read handle this box and the button boxes below themselves.
  close_ = Check(1058, "인터넷 번역창과 동시에 종료(&B)");
  close_->setParent(browser);
  close_->setVisible(false);
  auto* grid = new QGridLayout(browser);
  grid->addWidget(kinds_[0], 0, 0);
  grid->addWidget(ns_path_, 0, 1);
  grid->addWidget(ns_browse_, 0, 2);
  grid->addWidget(kinds_[1], 1, 0, 1, 3);
  grid->addWidget(kinds_[2], 2, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  auto* bar = new QGroupBox(T("버튼"), this);
  buttons_[0] = Check(1040, "페이지 번역(&J)");
  buttons_[1] = Check(1042, "대역 번역(&K)");
  buttons_[2] = Check(1041, "사전 참조(&M)");
  buttons_[3] = Check(1001, "설정(&Q)");
  buttons_[4] = Check(1052, "예약 번역에 추가(&S)");
  vertical_ = Check(1091, "세로로 배열(&T)");
  keep_ = Check(1045, "버튼 위치 저장(&Z)");
  auto* bar_grid = new QGridLayout(bar);
  // The five boxes fill two columns, row by row: (0,0), (0,1), (1,0), (1,1), (2,0). Row 3 holds
  // the vertical and keep boxes.
  for (int i = 0; i < 5; ++i) bar_grid->addWidget(buttons_[i], i / 2, i % 2);
  bar_grid->addWidget(vertical_, 3, 0);
  bar_grid->addWidget(keep_, 3, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser);
  layout->addWidget(bar);
  layout->addStretch();

  // Opens in the current program's folder; an empty current path leaves the start folder to the
  // dialog. Returns an empty string on cancel.
  choose_program = [this](const QString& current) {
    const QString start =
        current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    return QFileDialog::getOpenFileName(this, MessageById(setup_text::kChooseChromium),
                                        start);
  };
  // Only the button being switched on calls OnKind; the one switching off is ignored.
  for (int kind = 0; kind < 3; ++kind) {
    connect(kinds_[kind], &QRadioButton::toggled, this, [this, kind](bool on) {
      if (on) OnKind(kind);
    });
  }
  connect(ns_browse_, &QPushButton::clicked, this, [this] {
    const QString path = choose_program(ns_path_->text());
    if (!path.isEmpty()) ns_path_->setText(path);
  });
}

void CBrwsPage::Fill() {
  const setup::BrowserValues& v = model_.browser;
  // A stored type outside 0..2 is shown as 2. handling_ is set around setChecked so the toggled
  // signal's OnKind returns at once instead of asking for a program.
  kind_ = v.type >= 0 && v.type <= 2 ? v.type : 2;
  handling_ = true;
  kinds_[kind_]->setChecked(true);
  handling_ = false;
  ns_path_->setText(v.ns_path);
  ie_path_->setText(v.ie_path);
  close_->setChecked(v.close_with_program != 0);
  // Same order as buttons_: page, selection, dictionary, setup, schedule.
  const int32_t bits[] = {setup::kButtonPage, setup::kButtonSelection,
                          setup::kButtonDictionary, setup::kButtonSetup,
                          setup::kButtonSchedule};
  for (int i = 0; i < 5; ++i) buttons_[i]->setChecked((v.mask & bits[i]) != 0);
  vertical_->setChecked((v.mask & setup::kButtonVertical) != 0);
  keep_->setChecked(v.keep != 0);
  EnableForKind(kind_);
}

void CBrwsPage::Read() {
  setup::BrowserValues& v = model_.browser;
  // kind_ changes only when OnKind accepts a kind, so a choice the user backed out of is never
  // saved.
  v.type = kind_;
  v.ns_path = ns_path_->text().trimmed();
  v.ie_path = ie_path_->text();
  v.close_with_program = On(close_);
  const int32_t bits[] = {setup::kButtonPage, setup::kButtonSelection,
                          setup::kButtonDictionary, setup::kButtonSetup,
                          setup::kButtonSchedule};
  // The mask is rebuilt from scratch, so bits not shown here are dropped. For example, with
  // vertical on and the first and fourth boxes checked it becomes
  // kButtonVertical|kButtonPage|kButtonSetup.
  v.mask = vertical_->isChecked() ? setup::kButtonVertical : 0;
  for (int i = 0; i < 5; ++i)
    if (buttons_[i]->isChecked()) v.mask |= bits[i];
  v.keep = On(keep_);
}

// handling_ blocks re-entry, because rechecking the old button below emits toggled again.
void CBrwsPage::OnKind(int kind) {
  if (handling_) return;
  handling_ = true;
  if (kind == 0 && ns_path_->text().trimmed().isEmpty()) {
    // Debian's Chromium when it is there, else the person names the program.
    QString path = QFileInfo(default_program).isExecutable() ? default_program
                                                             : choose_program(QString());
    // With no program found or chosen, the previous kind's button is checked again and kind_ stays
    // unchanged.
    if (path.isEmpty()) {
      kinds_[kind_]->setChecked(true);
      handling_ = false;
      return;
    }
    ns_path_->setText(path);
  }
  kind_ = kind;
  EnableForKind(kind);
  handling_ = false;
}

// Only kind 0 enables the path, browse and close controls.
void CBrwsPage::EnableForKind(int kind) {
  ns_path_->setEnabled(kind == 0);
  ns_browse_->setEnabled(kind == 0);
  close_->setEnabled(kind == 0);
  // Page translation and the schedule need a browser.
  buttons_[0]->setEnabled(kind != 2);
  buttons_[4]->setEnabled(kind != 2);
}

// CEnvPage.

CEnvPage::CEnvPage(SetupSheetModel& model, QWidget* parent)
    : CSetupPage(model, setup::kEnvPage, parent) {
  setup::EnvValues& v = model_.env;
  // Links are always followed; the box stays hidden.
  Check(1060, "링크 번역(&V)", &v.link)->setVisible(false);
  QCheckBox* head_only = Check(1106, "헤더만 번역(&R)", &v.head_only);
  QCheckBox* new_browser =
      Check(1059, "번역 결과를 새 윈도우로 표시(&N)", &v.new_browser);
  QCheckBox* add_original =
      Check(1050, "원문과 번역문을 같은 페이지에 표시(&O)", &v.add_original);
  QCheckBox* use_cache = Check(1051, "번역 캐쉬를 사용(&T)", &v.use_cache);
  cache_size_ = new QSpinBox(this);
  cache_days_ = new QSpinBox(this);
  Named(cache_size_, 1062);
  Named(cache_days_, 1097);
  // Both spin boxes share the cache range, so values outside it are clamped when filled.
  for (QSpinBox* box : {cache_size_, cache_days_})
    box->setRange(setup::kCacheMin, setup::kCacheMax);
  auto* clean = new QPushButton(T("캐쉬 파일 삭제(&E)"), this);
  Named(clean, 1063);
  QCheckBox* clear_on_load = Check(1010, "삭제 후 텍스트 읽기(&C)", &v.clear_on_load);
  QCheckBox* auto_translate =
      Check(1011, "텍스트 읽기와 동시에 번역(&W)", &v.auto_translate);
  ref_cut_ = Check(1095, "인용 삭제(&D)", &v.ref_cut);
  ref_str_ = new QLineEdit(this);
  Named(ref_str_, 1096);
  ref_str_->setMaxLength(setup::kRefStrMaxChars);

  auto* page = new QGroupBox(T("웹 페이지 번역"), this);
  auto* page_layout = new QVBoxLayout(page);
  for (QCheckBox* box : {head_only, new_browser, add_original})
    page_layout->addWidget(box);
  auto* cache = new QGroupBox(T("번역 캐쉬"), this);
  auto* cache_grid = new QGridLayout(cache);
  cache_grid->addWidget(use_cache, 0, 0, 1, 3);
  cache_grid->addWidget(cache_size_, 1, 0);
  cache_grid->addWidget(new QLabel(T("MB"), cache), 1, 1);
  cache_grid->addWidget(cache_days_, 2, 0);
  cache_grid->addWidget(new QLabel(T("일간은 파일을 유지"), cache), 2, 1);
  cache_grid->addWidget(clean, 1, 2, 2, 1);
  cache_grid->setColumnStretch(1, 1);
  auto* text = new QGroupBox(T("텍스트 읽기"), this);
  auto* text_grid = new QGridLayout(text);
  text_grid->addWidget(clear_on_load, 0, 0, 1, 3);
  text_grid->addWidget(auto_translate, 1, 0, 1, 3);
  text_grid->addWidget(ref_cut_, 2, 0);
  text_grid->addWidget(ref_str_, 2, 1);
  text_grid->addWidget(new QLabel(T("이 문자까지 삭제"), text), 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page);
  layout->addWidget(cache);
  layout->addWidget(text);
  layout->addStretch();

  // Keeps the field enabled only while quote cutting is on.
  connect(ref_cut_, &QCheckBox::toggled, ref_str_, &QWidget::setEnabled);
  connect(ref_str_, &QLineEdit::editingFinished, this, &CEnvPage::CheckRefStrField);
  // Deletes the cached files, runs the shared hook when one is set, then reports how many were
  // removed in the status text.
  connect(clean, &QPushButton::clicked, this, [this] {
    const int deleted = setup::CleanTranslationCache(model_.settings());
    if (cache_cleaned()) cache_cleaned()();
    SetStatusText(T("캐쉬 파일 %d개를 삭제했습니다."), {deleted});
  });
}

// A function-local static shared by every CEnvPage; it stays empty until something assigns it.
std::function<void()>& CEnvPage::cache_cleaned() {
  static std::function<void()> hook;
  return hook;
}

// A nonzero result is a message id. It is shown, and the field goes back to the value held in the
// settings, not the model's value.
void CEnvPage::CheckRefStrField() {
  const int32_t refusal = setup::CheckRefStr(ref_str_->text());
  if (refusal == 0) return;
  ShowMessageById(refusal);
  ref_str_->setText(model_.settings().ref_str);
}

void CEnvPage::Fill() {
  const setup::EnvValues& v = model_.env;
  FillChecks();
  cache_size_->setValue(v.cache_size);
  cache_days_->setValue(v.cache_days);
  ref_str_->setText(v.ref_str);
  // Set here as well, because FillChecks emits no toggled signal when the box's state does not
  // change.
  ref_str_->setEnabled(v.ref_cut != 0);
}

void CEnvPage::Read() {
  setup::EnvValues& v = model_.env;
  ReadChecks();
  v.cache_size = cache_size_->value();
  v.cache_days = cache_days_->value();
  // Read does not validate the text; only editingFinished runs CheckRefStrField.
  v.ref_str = ref_str_->text();
}

// CFontColorPage.

CFontColorPage::CFontColorPage(SetupSheetModel& model, QWidget* parent)
    : CSetupPage(model, setup::kFontColorPage, parent) {
  auto* font_box = new QGroupBox(T("폰트"), this);
  face_ = new QLabel(font_box);
  Named(face_, 1021);
  face_->setFrameShape(QFrame::StyledPanel);
  face_->setMinimumWidth(200);
  auto* font_button = new QPushButton(T("폰트 선택(&F)"), font_box);
  Named(font_button, 1022);
  auto* font_layout = new QHBoxLayout(font_box);
  font_layout->addWidget(face_, 1);
  font_layout->addWidget(font_button);

  auto* colors = new QGroupBox(T("배색"), this);
  auto* grid = new QGridLayout(colors);
  const struct {
    const char* label;
    int id;
    const char* button;
  } rows[] = {{"구문 레벨1", 1023, "바탕색 선택(&P)"},
              {"구문 레벨2", 1024, "바탕색 선택(&Q)"},
              {"HTML태그(인용) 구문\n페이지 번역 번역문", 1026, "글자색 선택(&T)"},
              {"번역안함", 1025, "글자색 선택(&O)"}};
  for (int i = 0; i < 4; ++i) {
    swatches_[i] = new ColorWin1(colors);
    auto* button = new QPushButton(T(rows[i].button), colors);
    Named(button, rows[i].id);
    grid->addWidget(new QLabel(T(rows[i].label), colors), i, 0);
    grid->addWidget(swatches_[i], i, 1);
    grid->addWidget(button, i, 2);
    connect(button, &QPushButton::clicked, this, [this, i] { OnColor(i); });
  }
  grid->setColumnStretch(0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(font_box);
  layout->addWidget(colors);
  layout->addStretch();

  // Returns whether the dialog was accepted. chosen is written even on cancel, but OnFont uses it
  // only on true.
  choose_font = [this](const QFont& current, QFont* chosen) {
    bool ok = false;
    *chosen =
        QFontDialog::getFont(&ok, current, this, QString(),
                             QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts);
    return ok;
  };
  choose_color = [this](const QColor& current, const QString& title) {
    return QColorDialog::getColor(current, this, title);
  };
  connect(font_button, &QPushButton::clicked, this, &CFontColorPage::OnFont);
}

// The height is stored as a negative pixel size. A point-sized font is converted at 96 per 72,
// e.g. 12 pt becomes 16 pixels and a height of -16. Fixed-pitch fonts get 49 and all others 0.
setup::LogFont CFontColorPage::ToLogFont(const QFont& font) {
  setup::LogFont log;
  int pixels = font.pixelSize();
  if (pixels <= 0) pixels = int(std::lround(font.pointSizeF() * 96.0 / 72.0));
  log.height = -pixels;
  log.weight = font.weight();
  log.pitch_and_family = font.fixedPitch() ? 49 : 0;
  log.face = font.family();
  return log;
}

setup::LogFont CFontColorPage::SystemLogFont() {
  return ToLogFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

// Index 0..3 maps to f1, f2, html and stay, the same order as the rows and swatches_.
uint32_t* CFontColorPage::ColorOf(int index) {
  setup::FontColorValues& v = model_.font_color;
  uint32_t* colors[] = {&v.f1, &v.f2, &v.html, &v.stay};
  return colors[index];
}

void CFontColorPage::Fill() {
  const setup::FontColorValues& v = model_.font_color;
  // An empty face is shown with a placeholder label rather than a blank one.
  face_->setText(v.font.face.isEmpty() ? T("(기본 폰트)") : v.font.face);
  for (int i = 0; i < 4; ++i) swatches_[i]->SetColor(*ColorOf(i));
}

// Starts from the page's font and overrides the family and pixel size with the stored ones; abs is
// used because heights are stored negative.
void CFontColorPage::OnFont() {
  setup::LogFont& log = model_.font_color.font;
  QFont current = font();
  if (!log.face.isEmpty()) current.setFamilies({log.face});
  if (log.height != 0) current.setPixelSize(std::abs(log.height));
  QFont chosen;
  if (!choose_font || !choose_font(current, &chosen)) return;
  log = ToLogFont(chosen);
  // The chosen height passes through LimitFontHeight before it is kept, and Fill then redraws the
  // label and the swatches.
  log.height = setup::LimitFontHeight(log.height);
  Fill();
}

void CFontColorPage::OnColor(int index) {
  if (!choose_color) return;
  const QColor chosen = choose_color(ToQColor(*ColorOf(index)), QString());
  // An invalid colour, which is what a cancelled dialog returns, leaves the stored value alone.
  if (!chosen.isValid()) return;
  *ColorOf(index) = ToColorRef(chosen);
  swatches_[index]->SetColor(*ColorOf(index));
}

// CAdvPage.

CAdvPage::CAdvPage(SetupSheetModel& model, QWidget* parent)
    : CSetupPage(model, setup::kAdvancedPage, parent) {
  // Entry i stands for bit i of cache_mask, in the same order as bits_.
  const struct {
    int id;
    const char* text;
  } bits[setup::kCacheMaskBits] = {
      {1099, "대문자/소문자를 구별하지 않고 번역하기(&U)"},
      {1100, "긴 문장을 절/구별로 끊어 번역하기(&L)"},
      {1101, "명령문을 평서문으로 번역하기(&I)"},
      {1102, "공손형(ㅂ니다)으로 번역하기(&T)"},
      {1103, "(&K)"},
      {1105, "링크 번역(&V)"},
      {1104, "타이틀만 번역(&E)"},
      {1106, "원문과 번역문을 같은 페이지에 표시(&O)"},
  };
  auto* mask = new QGroupBox(T("번역 캐쉬 : 검사하는 항목"), this);
  auto* mask_layout = new QVBoxLayout(mask);
  for (int i = 0; i < setup::kCacheMaskBits; ++i) {
    // Built without a field and reparented to the group box; Fill and Read map the boxes to bits
    // by hand.
    bits_[i] = Check(bits[i].id, bits[i].text);
    bits_[i]->setParent(mask);
    mask_layout->addWidget(bits_[i]);
  }
  disk_free_ = new QSpinBox(this);
  Named(disk_free_, 1047);
  disk_free_->setRange(setup::kDiskFreeMin, setup::kDiskFreeMax);
  auto* disk = new QHBoxLayout;
  disk->addWidget(new QLabel(T("사용가능한 디스크 용량이"), this));
  disk->addWidget(disk_free_);
  disk->addWidget(new QLabel(T("Mbyte 이하가 되면 경고"), this));
  disk->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mask);
  layout->addLayout(disk);
  layout->addStretch();
}

// Box i is checked when bit i is set; for example, mask 5 checks boxes 0 and 2.
void CAdvPage::Fill() {
  for (int i = 0; i < setup::kCacheMaskBits; ++i)
    bits_[i]->setChecked((model_.advanced.cache_mask >> i & 1) != 0);
  disk_free_->setValue(model_.advanced.disk_free);
}

// Rebuilt only from the boxes, so bits at or above kCacheMaskBits are cleared by a Read.
void CAdvPage::Read() {
  int32_t mask = 0;
  for (int i = 0; i < setup::kCacheMaskBits; ++i)
    if (bits_[i]->isChecked()) mask |= 1 << i;
  model_.advanced.cache_mask = mask;
  model_.advanced.disk_free = disk_free_->value();
}
