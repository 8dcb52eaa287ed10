/*
 * Two dialogs over the schedule held by CScheduleCmd. CUpdateSetDlg edits one ScheduleEntry (URL,
 * title, daily, weekly or manual timing, and link depth) and writes back only when OK passes its
 * checks. CScheduleListWnd shows the entries in a four-column tree and runs the list commands on
 * the selected rows. Each row keeps a raw pointer to its entry in column 0's user data. Refresh
 * rebuilds the rows from schedule_.entries(), while Repaint only rewrites their texts. Column
 * widths and window edges are read from the schedule settings section on construction and written
 * back by SaveLayout when the window is accepted, rejected, closed or destroyed.
 */
#include "client/app/schedule_list_wnd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "client/app/vell_view.h"
#include "client/app/web/schedule_cmd.h"
#include "client/core/app_settings.h"
#include "client/core/help_guide.h"
#include "client/core/messages.h"
#include "client/core/settings_store.h"

namespace {

constexpr int kColumns = 4;
constexpr int kDefaultColumnWidth = 100;
// This is the longest URL or title, in characters, that the edit fields accept.
constexpr int kMaxField = 200;

// These are the header texts in column order. Repaint's setText columns and SortByColumn's cases 0
// to 3 follow the same order.
const char* const kColumnTitles[kColumns] = {"URL", "예약", "전회 갱신 일자", "타이틀"};

// Recovers the entry pointer that Refresh stored as void* in column 0. A null item gives null, and
// the pointer is only good while that entry is still in the schedule.
ScheduleEntry* EntryOf(const QTreeWidgetItem* item) {
  return item == nullptr
             ? nullptr
             : static_cast<ScheduleEntry*>(item->data(0, Qt::UserRole).value<void*>());
}

// Builds numbered setting keys; for example, Key("ColumnWidth", 2) gives "ColumnWidth2".
QString Key(const char* name, int i) {
  return QString::fromLatin1(name) + QString::number(i);
}

// The three combo boxes of a time: half-day, hour 0-11, five-minute step.
void FillTimeCombos(QComboBox* combos[3]) {
  combos[0]->addItems({QStringLiteral("오전"), QStringLiteral("오후")});
  // Each item's index is its value: hour index h is hour h of the half-day, and minute index i is
  // 5*i minutes. accept() relies on this when it reads currentIndex back.
  for (int h = 0; h < 12; ++h) combos[1]->addItem(QString::number(h));
  for (int m = 0; m < 60; m += 5) combos[2]->addItem(QString::number(m));
}

// Spreads a 24-hour time over the three combos. For example, 15:07 gives the afternoon item (index
// 1), hour 3, and minute index 1, that is 5 minutes. Minutes round down to the 5-minute step, and
// values out of range are clamped first.
void ShowTime(QComboBox* combos[3], int hour, int minute) {
  combos[0]->setCurrentIndex(std::clamp(hour, 0, 23) / 12);
  combos[1]->setCurrentIndex(std::clamp(hour, 0, 23) % 12);
  combos[2]->setCurrentIndex(std::clamp(minute, 0, 59) / 5);
}

}  // namespace

// The update settings dialog.

CUpdateSetDlg::CUpdateSetDlg(ScheduleEntry& entry, CScheduleCmd& schedule,
                             QWidget* parent)
    : QDialog(parent), entry_(entry), schedule_(schedule) {
  setWindowTitle(QStringLiteral("갱신 설정"));
  setObjectName(QStringLiteral("CUpdateSetDlg"));
  auto* form = new QFormLayout;
  url_ = new QLineEdit(entry.url, this);
  url_->setMaxLength(kMaxField);
  title_ = new QLineEdit(entry.title, this);
  title_->setMaxLength(kMaxField);
  form->addRow(QStringLiteral("URL"), url_);
  form->addRow(QStringLiteral("제목"), title_);
  cache_only_ = new QCheckBox(QStringLiteral("인터넷 번역의 캐쉬만을 대상으로 함"), this);
  // No browser cache is read here: every page is fetched from the web, so
  // the box is off and disabled.  The flag stays as stored, for the list it
  // came from.
  cache_only_->setChecked(false);
  cache_only_->setEnabled(false);
  cache_only_->setToolTip(
      QStringLiteral("이 프로그램은 브라우저의 캐시를 읽지 않으므로, 예약한 페이지는 "
                     "언제나 웹에서 새로 가져옵니다."));

  // A button's index in kind_group is the entry's kind value, and accept() computes the kind back
  // the same way.
  kinds_[0] = new QRadioButton(QStringLiteral("일 단위"), this);
  kinds_[1] = new QRadioButton(QStringLiteral("주 단위"), this);
  kinds_[2] = new QRadioButton(QStringLiteral("이 항목을 수동으로 갱신합니다(&I)"), this);
  // Each group of choices is exclusive on its own, wherever its buttons stand.
  auto* kind_group = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) kind_group->addButton(kinds_[i], i);
  // A stored kind outside 0 to 2 is clamped, so one of the three buttons always starts checked.
  kinds_[std::clamp(entry.kind, 0, 2)]->setChecked(true);
  for (QRadioButton* kind : kinds_)
    connect(kind, &QRadioButton::toggled, this, [this] { EnableControls(); });

  // Builds one start-time row and fills the array it is given with that row's three combos. It
  // must run for day_ and week_ before ShowTime reads them.
  auto time_row = [this](QComboBox* combos[3]) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("시작 시간:"), this));
    for (int i = 0; i < 3; ++i) combos[i] = new QComboBox(this);
    FillTimeCombos(combos);
    row->addWidget(combos[0]);
    row->addWidget(combos[1]);
    row->addWidget(new QLabel(QStringLiteral("시"), this));
    row->addWidget(combos[2]);
    row->addWidget(new QLabel(QStringLiteral("분"), this));
    row->addStretch();
    return row;
  };
  auto* daily = new QGroupBox(this);
  auto* daily_layout = new QVBoxLayout(daily);
  daily_layout->addWidget(kinds_[0]);
  daily_layout->addLayout(time_row(day_));
  ShowTime(day_, entry.day_hour, entry.day_minute);

  auto* weekly = new QGroupBox(this);
  auto* weekly_layout = new QVBoxLayout(weekly);
  weekly_layout->addWidget(kinds_[1]);
  auto* days = new QHBoxLayout;
  for (int d = 0; d < 7; ++d) {
    weekdays_[d] = new QCheckBox(ScheduleWeekdayName(d), this);
    // Bit d of week_mask is weekday d. For example, a mask of 5 checks boxes 0 and 2.
    weekdays_[d]->setChecked((entry.week_mask & (1 << d)) != 0);
    days->addWidget(weekdays_[d]);
  }
  weekly_layout->addLayout(days);
  weekly_layout->addLayout(time_row(week_));
  ShowTime(week_, entry.week_hour, entry.week_minute);

  auto* depth_box = new QGroupBox(this);
  auto* depth_layout = new QHBoxLayout(depth_box);
  depth_radio_[0] = new QRadioButton(QStringLiteral("이 페이지만(&T)"), this);
  depth_radio_[1] =
      new QRadioButton(QStringLiteral("이 페이지와 다음 페이지의 링크까지(&P)"), this);
  depth_ = new QSpinBox(this);
  // The spin box cannot show 0, so a stored depth of 0 appears as 1. In that case the radio choice
  // below is what says that only this page is meant.
  depth_->setRange(1, kMaxLinkDepth);
  depth_->setValue(std::clamp(entry.depth, 1, kMaxLinkDepth));
  auto* depth_group = new QButtonGroup(this);
  depth_group->addButton(depth_radio_[0], 0);
  depth_group->addButton(depth_radio_[1], 1);
  // A depth of 0 or less selects the only-this-page choice; any positive depth selects the
  // linked-pages choice.
  depth_radio_[entry.depth > 0 ? 1 : 0]->setChecked(true);
  connect(depth_radio_[1], &QRadioButton::toggled, this, [this] { EnableControls(); });
  depth_layout->addWidget(depth_radio_[0]);
  depth_layout->addWidget(depth_radio_[1]);
  depth_layout->addWidget(depth_);

  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QPushButton* help =
      buttons->addButton(QStringLiteral("도움말(&H)"), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("button57670"));
  connect(help, &QPushButton::clicked, this,
          [] { help_guide::OpenHelp(QLatin1String(help_guide::kSchedule)); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(cache_only_);
  layout->addWidget(daily);
  layout->addWidget(weekly);
  layout->addWidget(kinds_[2]);
  layout->addWidget(depth_box);
  layout->addWidget(buttons);
  // Called last, once every control exists, so the enabled states match the initial radio choices.
  EnableControls();
}

void CUpdateSetDlg::EnableControls() {
  bool daily = kinds_[0]->isChecked();
  bool weekly = kinds_[1]->isChecked();
  for (QComboBox* c : day_) c->setEnabled(daily);
  for (QComboBox* c : week_) c->setEnabled(weekly);
  for (QCheckBox* d : weekdays_) d->setEnabled(weekly);
  // The depth spin box matters only with the linked-pages choice. The weekday boxes and the times
  // follow their own schedule kind.
  depth_->setEnabled(depth_radio_[1]->isChecked());
}

void CUpdateSetDlg::accept() {
  QString url = url_->text().trimmed();
  // An empty or blank URL shows a message and keeps the dialog open. The entry is left untouched.
  if (url.isEmpty()) {
    ShowMessageById(schedule_message::kNoUrl);
    return;
  }
  // The kind is read from the checked button, in the same 0, 1, 2 order the constructor used.
  int kind = kinds_[0]->isChecked() ? 0 : kinds_[1]->isChecked() ? 1 : 2;
  int mask = 0;
  for (int d = 0; d < 7; ++d) mask |= weekdays_[d]->isChecked() ? 1 << d : 0;
  // A weekly schedule needs at least one weekday. Daily and manual entries may keep an empty mask.
  if (kind == schedule_kind::kWeekly && mask == 0) {
    ShowMessageById(schedule_message::kNoWeekday);
    return;
  }
  bool changed = false;
  // Assigns a field only when its value differs, and notes that something changed. This way
  // set_changed() is raised only by a real edit, while FormatScheduleText runs either way.
  auto store = [&changed](auto& field, auto value) {
    if (field != value) {
      field = value;
      changed = true;
    }
  };
  store(entry_.kind, kind);
  store(entry_.week_mask, mask);
  store(entry_.url, url);
  store(entry_.title, title_->text());
  // Converts back to 24-hour time. For example, the afternoon item (index 1) with hour index 3
  // gives 3 + 12 = 15.
  store(entry_.day_hour, day_[1]->currentIndex() + 12 * day_[0]->currentIndex());
  store(entry_.day_minute, 5 * day_[2]->currentIndex());
  store(entry_.week_hour, week_[1]->currentIndex() + 12 * week_[0]->currentIndex());
  store(entry_.week_minute, 5 * week_[2]->currentIndex());
  // Leaving the linked-pages choice unchecked stores depth 0, whatever the spin box shows.
  store(entry_.depth, depth_radio_[1]->isChecked() ? depth_->value() : 0);
  if (changed) schedule_.set_changed();
  FormatScheduleText(entry_);
  QDialog::accept();
}

// The list window.

CScheduleListWnd::CScheduleListWnd(CScheduleCmd& schedule, QWidget* parent)
    : QDialog(parent), schedule_(schedule), list_(new QTreeWidget(this)) {
  setWindowTitle(QStringLiteral("예약 번역"));
  setObjectName(QStringLiteral("CScheduleListWnd"));
  // The window is modeless, so the main window stays usable while the list is open.
  setModal(false);
  list_->setObjectName(QStringLiteral("ScheduleList"));
  list_->setColumnCount(kColumns);
  QStringList titles;
  for (const char* title : kColumnTitles) titles << QString::fromUtf8(title);
  list_->setHeaderLabels(titles);
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->header()->setSectionsClickable(true);
  // Each width is read as ColumnWidth0 to ColumnWidth3, defaults to 100, and is bounded to 0
  // through kMaxScreenCoordinate.
  for (int i = 0; i < kColumns; ++i) {
    list_->setColumnWidth(
        i, ReadSettingInt(section::kSchedule, Key("ColumnWidth", i), kDefaultColumnWidth,
                          0, kMaxScreenCoordinate));
  }
  // A missing WindowPlacement0 (read as -1) means no placement was saved, and the default size of
  // 640 x 280 is used instead.
  if (ReadSettingInt(section::kSchedule, "WindowPlacement0", -1) != -1) {
    int edges[4];
    for (int i = 0; i < 4; ++i)
      edges[i] = ReadSettingInt(section::kSchedule, Key("WindowPlacement", i), 0,
                                -kMaxScreenCoordinate, kMaxScreenCoordinate);
    // Edges are stored as left, top, right and bottom, taken from QRect's inclusive right and
    // bottom in SaveLayout. Rebuilding the rectangle from those two corner points restores the
    // same size.
    setGeometry(QRect(QPoint(edges[0], edges[1]), QPoint(edges[2], edges[3])));
  } else {
    resize(640, 280);
  }
  // OK, the default button, takes Enter: the list is saved (asked first
  // when it changed) and the window closes; Cancel (Esc) drops the changes.
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  // Clicking a header sorts by that column, and a second click on the same column reverses the
  // order.
  connect(list_->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { SortByColumn(column); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this,
          [this] { OnCommand(schedule_list_command::kOpen); });
  // The menu is built afresh on each request, so its enabled states reflect the current selection
  // and whether a scheduled translation is running. It is deleted once exec returns.
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = BuildMenu();
    menu->exec(list_->viewport()->mapToGlobal(at));
    delete menu;
  });
  Refresh();
}

CScheduleListWnd::~CScheduleListWnd() {
  // The layout is saved here only if accept, reject or closeEvent has not already saved it.
  if (!saved_layout_) SaveLayout();
}

void CScheduleListWnd::Refresh() {
  // clear() deletes the old items. One new row per entry is then made, in the schedule's order.
  list_->clear();
  for (const auto& entry : schedule_.entries()) {
    auto* item = new QTreeWidgetItem(list_);
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(entry.get()));
  }
  Repaint();
}

void CScheduleListWnd::Repaint() {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    const ScheduleEntry* entry = EntryOf(item);
    if (entry == nullptr) continue;
    item->setText(0, entry->url);
    item->setText(1, entry->description);
    item->setText(2, entry->result);
    item->setText(3, entry->title);
  }
}

void CScheduleListWnd::Select(int index) {
  int count = list_->topLevelItemCount();
  // An index of -1 selects the last row; any other out-of-range index just leaves the selection
  // cleared.
  if (index == -1) index = count - 1;
  list_->clearSelection();
  if (index < 0 || index >= count) return;
  QTreeWidgetItem* item = list_->topLevelItem(index);
  // Selected outright: a plain setCurrentItem reads the keyboard, and a Ctrl
  // held down would toggle the row off again.
  list_->setCurrentItem(item, 0,
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_->scrollToItem(item);
}

ScheduleEntry* CScheduleListWnd::SelectedEntry() const {
  QList<QTreeWidgetItem*> selected = list_->selectedItems();
  // With several rows selected, only the first in selectedItems() order is returned.
  return selected.isEmpty() ? nullptr : EntryOf(selected.front());
}

void CScheduleListWnd::SortByColumn(int column) {
  // Sorting the same column again flips the direction between 1 and -1, while a new column starts
  // ascending. The items are taken out, sorted stably by their entries, and put back, so ties keep
  // their present order.
  sort_direction_ = column == sort_column_ ? -sort_direction_ : 1;
  sort_column_ = column;
  QList<QTreeWidgetItem*> items;
  while (list_->topLevelItemCount() > 0) items << list_->takeTopLevelItem(0);
  int direction = sort_direction_;
  std::stable_sort(items.begin(), items.end(),
                   [column, direction](QTreeWidgetItem* a, QTreeWidgetItem* b) {
                     const ScheduleEntry* x = EntryOf(a);
                     const ScheduleEntry* y = EntryOf(b);
                     int order = 0;
                     switch (column) {
                       case 0:
                         // The comparison is byte-wise on UTF-8, not locale-aware.
                         order = x->url.toUtf8().compare(y->url.toUtf8());
                         break;
                       case 1:
                         // The column shows the description text, but it sorts by the numeric
                         // kind.
                         order = x->kind - y->kind;
                         break;
                       case 2:
                         order = x->result.toUtf8().compare(y->result.toUtf8());
                         break;
                       default:
                         order = x->title.toUtf8().compare(y->title.toUtf8());
                         break;
                     }
                     // Multiplying by direction reverses the order. Equal keys give 0, which is
                     // "not less" in either direction, so the comparison stays a strict ordering.
                     return order * direction < 0;
                   });
  list_->addTopLevelItems(items);
}

QMenu* CScheduleListWnd::BuildMenu() {
  auto* menu = new QMenu(this);
  const struct {
    int command;
    const char* text;
  } items[] = {
      {schedule_list_command::kOpen, "번역 결과 표시(&V)"},
      {schedule_list_command::kUpdateNow, "지금 당장 번역(&T)"},
      {schedule_list_command::kEdit, "갱신 설정(&S)..."},
      {schedule_list_command::kAdd, "추가(&A)..."},
      {schedule_list_command::kAddLocalFiles, "로컬 파일 추가(&L)"},
      {schedule_list_command::kDelete, "삭제(&D)"},
  };
  for (const auto& item : items) {
    int command = item.command;
    QAction* action = menu->addAction(QString::fromUtf8(item.text), this,
                                      [this, command] { OnCommand(command); });
    action->setData(command);
    action->setEnabled(IsCommandEnabled(command));
  }
  return menu;
}

bool CScheduleListWnd::IsCommandEnabled(int command) const {
  switch (command) {
    case schedule_list_command::kEdit:
    case schedule_list_command::kUpdateNow:
    case schedule_list_command::kOpen:
    case schedule_list_command::kDelete:
      // Commands that act on an entry need a selected row. Every command is disabled while a
      // scheduled translation runs.
      return SelectedEntry() != nullptr && !IsScheduledTranslationRunning();
    default:
      return !IsScheduledTranslationRunning();
  }
}

bool CScheduleListWnd::RunEditor(ScheduleEntry& entry) {
  // When the edit callback is set, it replaces the dialog, and its return value stands for OK.
  if (edit) return edit(entry);
  CUpdateSetDlg dialog(entry, schedule_, this);
  return dialog.exec() == QDialog::Accepted;
}

void CScheduleListWnd::OnCommand(int command) {
  // Checked again here because a double-click calls this directly, without any menu state.
  if (!IsCommandEnabled(command)) return;
  ScheduleEntry* selected = SelectedEntry();
  switch (command) {
    case schedule_list_command::kDelete: {
      QList<ScheduleEntry*> doomed;
      // Each selected entry is confirmed on its own, and only answer 1 deletes it. The rows are
      // rebuilt whenever anything was selected, so no row keeps a pointer to a deleted entry.
      for (QTreeWidgetItem* item : list_->selectedItems()) doomed << EntryOf(item);
      for (ScheduleEntry* entry : doomed) {
        if (AskYesNoById(schedule_message::kAskDelete, {entry->url}) == 1)
          schedule_.DeleteScheduleEntry(entry);
      }
      if (!doomed.isEmpty()) Refresh();
      break;
    }
    case schedule_list_command::kAdd: {
      // The list is full at kMaxScheduleEntries; the user is told so and no editor opens.
      if (schedule_.entries().size() >= static_cast<size_t>(kMaxScheduleEntries)) {
        ShowMessageById(schedule_message::kListFull);
        break;
      }
      // The new entry takes the current time as its last check. It joins the schedule only if the
      // editor returns OK; otherwise the unique_ptr frees it.
      auto entry = std::make_unique<ScheduleEntry>();
      entry->last_check = schedule_.Now();
      if (RunEditor(*entry)) schedule_.AppendEntry(std::move(entry));
      break;
    }
    case schedule_list_command::kEdit:
      // |selected| is not null here, because IsCommandEnabled required a selection. The rows are
      // repainted, and auto-saved when that is on, only while the schedule reports a change, from
      // this edit or an earlier one.
      RunEditor(*selected);
      if (schedule_.changed()) {
        Repaint();
        if (schedule_.auto_save()) schedule_.SaveSchedules();
      }
      break;
    case schedule_list_command::kUpdateNow:
      // Runs the selected entry now, then repaints, since its result column may have changed.
      schedule_.OnTime(selected);
      Repaint();
      break;
    case schedule_list_command::kOpen:
      // Nothing happens when the entry has no output yet or no open_output callback is set.
      if (!selected->output.isEmpty() && open_output) open_output(selected->output);
      break;
    case schedule_list_command::kAddLocalFiles: {
      QStringList files;
      // The choose_files callback, when set, replaces the file dialog; an empty list adds nothing.
      if (choose_files) {
        files = choose_files();
      } else {
        files = QFileDialog::getOpenFileNames(
            this, QStringLiteral("파일 열기"),
            RememberedDialogFolder(QStringLiteral("LOCALFILE"), QString()),
            QStringLiteral("모든 파일(*.*) (*)"));
        // The folder of the first chosen file is remembered under LOCALFILE for the next dialog.
        if (!files.isEmpty())
          RememberDialogChoice(QStringLiteral("LOCALFILE"), files.front(), 0);
      }
      // Each file becomes one entry through LocalFileScheduleUrl, with the description text given
      // here.
      for (const QString& file : files)
        schedule_.AddScheduleEntry(LocalFileScheduleUrl(file), QStringLiteral("추가"));
      break;
    }
    default:
      break;
  }
}

void CScheduleListWnd::accept() {
  if (schedule_.changed()) {
    int answer = AskYesNoCancelById(schedule_message::kAskSave);
    // Answer 2 keeps the window open with nothing saved, and 1 saves. Any other answer reloads the
    // stored schedule, dropping the edits. An unchanged list is saved anyway.
    if (answer == 2) return;
    if (answer == 1) {
      schedule_.SaveSchedules();
    } else {
      schedule_.LoadSchedules(true);
    }
  } else {
    schedule_.SaveSchedules();
  }
  SaveLayout();
  QDialog::accept();
}

void CScheduleListWnd::reject() {
  // Cancel always reloads the stored schedule, dropping every change made in this window.
  schedule_.LoadSchedules(true);
  SaveLayout();
  QDialog::reject();
}

void CScheduleListWnd::closeEvent(QCloseEvent* event) {
  SaveLayout();
  QDialog::closeEvent(event);
}

void CScheduleListWnd::SaveLayout() {
  // Marked first, so the destructor does not save the layout a second time.
  saved_layout_ = true;
  // Any change still pending is asked about again here. Only answer 1 saves it.
  if (schedule_.changed() && AskYesNoById(schedule_message::kAskSave) == 1)
    schedule_.SaveSchedules();
  SettingsStore& store = AppSettingsStore();
  for (int i = 0; i < kColumns; ++i)
    store.WriteInt(section::kSchedule, Key("ColumnWidth", i), list_->columnWidth(i));
  // geometry() is the area inside the frame, which is also what setGeometry in the constructor
  // takes. Sync writes all the keys at once.
  QRect normal = geometry();
  const int edges[4] = {normal.left(), normal.top(), normal.right(), normal.bottom()};
  for (int i = 0; i < 4; ++i)
    store.WriteInt(section::kSchedule, Key("WindowPlacement", i), edges[i]);
  store.Sync();
}
