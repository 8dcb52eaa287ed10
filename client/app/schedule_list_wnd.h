// The schedule list window ("예약 번역") and the update settings dialog
// ("갱신 설정") over CScheduleCmd's list (client/app/web/schedule_cmd.h).
//
// One row per scheduled page: its address, its timetable, the outcome of
// its last run and its title; a click on a column's heading sorts by it
// (again: the other way).  The right button's menu opens the translated
// page, translates the entry now, edits, adds, adds local files and
// deletes.  Enter saves the list (asking first when it changed), Esc drops
// the changes by reading the list from the settings again.

#ifndef VELL_CLIENT_APP_SCHEDULE_LIST_WND_H_
#define VELL_CLIENT_APP_SCHEDULE_LIST_WND_H_

#include <QDialog>
#include <functional>

class CScheduleCmd;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
struct ScheduleEntry;

namespace schedule_list_command {
inline constexpr int kDelete = 32874;
inline constexpr int kAdd = 32875;
inline constexpr int kEdit = 32876;
inline constexpr int kUpdateNow = 32877;
inline constexpr int kOpen = 32878;
inline constexpr int kAddLocalFiles = 32885;
}  // namespace schedule_list_command

class CUpdateSetDlg : public QDialog {
 public:
  // Edits |entry|; OK stores what changed and marks the list changed.
  CUpdateSetDlg(ScheduleEntry& entry, CScheduleCmd& schedule, QWidget* parent = nullptr);

  void accept() override;

  // The controls, for the list window's tests.
  QLineEdit* url_field() { return url_; }
  QLineEdit* title_field() { return title_; }
  QRadioButton* kind_button(int kind) { return kinds_[kind]; }
  QComboBox* day_combo(int i) { return day_[i]; }    // half-day, hour, minute index
  QComboBox* week_combo(int i) { return week_[i]; }  // the same for the weekly time
  QCheckBox* weekday(int day) { return weekdays_[day]; }
  QCheckBox* cache_only() { return cache_only_; }
  QRadioButton* depth_button(int i) { return depth_radio_[i]; }
  QSpinBox* depth() { return depth_; }

 private:
  void EnableControls();

  ScheduleEntry& entry_;
  CScheduleCmd& schedule_;
  QLineEdit* url_;
  QLineEdit* title_;
  QCheckBox* cache_only_;
  QRadioButton* kinds_[3];
  QComboBox* day_[3];
  QCheckBox* weekdays_[7];
  QComboBox* week_[3];
  QRadioButton* depth_radio_[2];
  QSpinBox* depth_;
};

class CScheduleListWnd : public QDialog {
 public:
  // |open_output| shows a translated page in the browser; |edit| runs the
  // update dialog of an entry (true on OK); |choose_files| asks for local
  // files.  Each may be empty; the last two then use the real dialogs.
  explicit CScheduleListWnd(CScheduleCmd& schedule, QWidget* parent = nullptr);
  ~CScheduleListWnd() override;

  std::function<void(const QString& file)> open_output;
  std::function<bool(ScheduleEntry& entry)> edit;
  std::function<QStringList()> choose_files;

  void Refresh();
  // Selects row |index| (-1 the last) alone.
  void Select(int index);
  void Repaint();
  // A command of the menu.
  void OnCommand(int command);
  bool IsCommandEnabled(int command) const;
  QMenu* BuildMenu();
  // Sorts by |column|: the same column again turns the order.
  void SortByColumn(int column);

  QTreeWidget* list() { return list_; }
  ScheduleEntry* SelectedEntry() const;

  void accept() override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SaveLayout();
  bool RunEditor(ScheduleEntry& entry);

  CScheduleCmd& schedule_;
  QTreeWidget* list_;
  int sort_column_ = -1;
  int sort_direction_ = 1;
  bool saved_layout_ = false;
};

#endif  // VELL_CLIENT_APP_SCHEDULE_LIST_WND_H_
