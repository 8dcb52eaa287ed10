/*
 * Builds the modal settings dialog: one tab per page over a single SetupSheetModel, with OK,
 * defaults, cancel and help buttons below. Pages are filled lazily: OnPageShown calls Init on the
 * page brought to the front and records its index with setup::RememberPage. On OK, accept reads
 * back only the pages whose initialised() is true and then calls model_.Apply(). reject records
 * the page in front and calls model_.Cancel(). Both the page list and the tab widget are built in
 * the same order, so a tab index is also an index into pages_.
 */
#include "client/app/setup/setup_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/core/help_guide.h"
#include "client/core/messages.h"
#include "client/core/setup/setup_texts.h"

CSetupSheet::CSetupSheet(CAppSettings& settings, QWidget* parent, int start_page)
    : QDialog(parent), model_(settings), tabs_(new QTabWidget(this)) {
  setObjectName(QStringLiteral("CSetupSheet"));
  setWindowTitle(MessageById(setup_text::kSheetCaption));
  // In the order of the tabs (setup::Page).
  const struct {
    CSetupPage* page;
    const char* title;
  } pages[] = {
      {new CModePage(model_), "번역"},
      {new CDicPage(model_), "사전"},
      {new CBrwsPage(model_), "인터넷 번역과 버튼"},
      {new CEnvPage(model_), "환경"},
      {new CFontColorPage(model_), "폰트와 배색"},
      {model_.has_advanced_page() ? new CAdvPage(model_) : nullptr, "고도 설정"},
  };
  // Every tab stands in full: the sheet grows to the width of the tab bar.
  tabs_->setUsesScrollButtons(false);
  for (const auto& p : pages) {
    if (p.page == nullptr) continue;
    // pages_ and the tabs are appended in the same order; page(index) relies on this, and
    // QList::value gives nullptr for an index outside the list.
    pages_ << p.page;
    tabs_->addTab(p.page, QString::fromUtf8(p.title));
  }
  auto* box = new QDialogButtonBox(this);
  ok_ = box->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
  defaults_ = box->addButton(QStringLiteral("기본값(&A)"), QDialogButtonBox::ResetRole);
  cancel_ = box->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
  ok_->setDefault(true);
  // The guide's section of the settings, or of the user dictionaries.
  QPushButton* help =
      box->addButton(QStringLiteral("도움말(&H)"), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("button57670"));
  connect(help, &QPushButton::clicked, this, [this] {
    help_guide::OpenHelp(QLatin1String(current_page() == setup::kDictPage
                                           ? help_guide::kUserDictionary
                                           : help_guide::kSettings));
  });
  connect(box, &QDialogButtonBox::accepted, this, &CSetupSheet::accept);
  connect(box, &QDialogButtonBox::rejected, this, &CSetupSheet::reject);
  connect(defaults_, &QPushButton::clicked, this, &CSetupSheet::OnDefaults);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(box);

  const int start = setup::StartPage(start_page, model_.page_count());
  tabs_->setCurrentIndex(start);
  // setCurrentIndex runs before currentChanged is connected, so the start page must be initialised
  // by this explicit call; it then goes through OnPageShown once, not twice.
  OnPageShown(start);
  connect(tabs_, &QTabWidget::currentChanged, this, &CSetupSheet::OnPageShown);
}

int CSetupSheet::current_page() const { return tabs_->currentIndex(); }

void CSetupSheet::OnPageShown(int index) {
  // page() is null for an index that is not a tab (currentChanged gives -1 when no tab is left);
  // the index is still remembered.
  if (CSetupPage* p = page(index)) p->Init();
  setup::RememberPage(index);
}

void CSetupSheet::OnDefaults() {
  CSetupPage* p = page(current_page());
  if (p == nullptr) return;
  // A page without built-in values keeps what the person set in it.
  if (model_.Defaults(p->page(), CFontColorPage::SystemLogFont())) p->Fill();
}

void CSetupSheet::accept() {
  // A page never brought to the front was never filled, so its controls hold no model values;
  // reading it would overwrite the settings with them.
  for (CSetupPage* p : pages_)
    if (p->initialised()) p->Read();
  setup::RememberPage(current_page());
  // The dialog still closes as Accepted when Apply returns false; callers that care ask applied().
  applied_ = model_.Apply();
  QDialog::accept();
}

void CSetupSheet::reject() {
  setup::RememberPage(current_page());
  model_.Cancel();
  QDialog::reject();
}

bool ApplySetupSheet(QWidget* parent, int start_page) {
  // The sheet lives on the stack; exec blocks in a nested event loop until OK or Cancel.
  CSetupSheet sheet(theSettings, parent, start_page);
  return sheet.exec() == QDialog::Accepted;
}
