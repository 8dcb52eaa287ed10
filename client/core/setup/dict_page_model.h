// The dictionary page of the setup sheet, free of widgets: it edits the
// settings' dictionary list in place (the order in which the dictionaries go
// to the server) and keeps a copy taken when the page is first shown, which
// Cancel puts back.  The page's list box shows Rows(): one row per entry
// before the entry of kind 0 that ends the list, then an empty row.
//
// Kinds as the page treats them:
//   1 base dictionary      cannot be closed, never receives words
//   2 receiving dictionary " : 사용자 사전()"  (at most one)
//   3 user dictionary      " : 사용자 사전"    can become the receiving one
//   4 technical dictionary " : 전문어 사전"
//   5 listed, not sent     (a default path whose file is missing)
//   6 old user dictionary  " : 구 사용자 사전"
// The list holds at most kMaxDictEntries entries with its end entry: while
// it is full nothing more opens.

#ifndef VELL_CLIENT_CORE_SETUP_DICT_PAGE_MODEL_H_
#define VELL_CLIENT_CORE_SETUP_DICT_PAGE_MODEL_H_

#include <QString>
#include <QStringList>
#include <functional>

#include "client/core/app_settings.h"

class DictPageModel {
 public:
  // Works on |settings|' dictionary list, which outlives the model.
  explicit DictPageModel(CAppSettings& settings);

  // The page is shown: the copy for Cancel is taken (once).
  void Init();
  bool initialised() const { return initialised_; }

  // One text per row: each listed dictionary, then an empty row.
  QStringList Rows() const;
  int row_count() const { return dictionary_count() + 1; }
  int dictionary_count() const;
  static QString RowText(const CDictEntry& entry);

  // Buttons for the selected row (-1: none).
  bool CanOpen() const;
  bool CanClose(int row) const;
  bool CanMakeWritable(int row) const;
  bool CanMoveUp(int row) const;
  bool CanMoveDown(int row) const;

  // What opening a file came to.
  enum class OpenResult {
    kAdded,          // inserted, its row selected()
    kAlreadyListed,  // its row selected(), message 40414
    kBase,           // message 40415
    kNotDictionary,  // message 40412
    kDeclined,       // a missing file the person chose not to create
    kFull,           // the list holds all it can
  };
  // Inserts the dictionary |path| before |row| (the top when -1): its kind
  // comes from the server; a missing file asks whether to create a user
  // dictionary (its name then ends in ".udc") that receives new words.
  OpenResult Open(const QString& path, int row);
  // Removes the dictionary of |row| (not the base dictionary); when it was
  // the receiving one, the first user dictionary takes that role.
  bool Close(int row);
  // Makes |row|'s user dictionary the one that receives new words.
  bool MakeWritable(int row);
  // Moves |row| one up, one down, to the top or to the last place.
  bool MoveUp(int row);
  bool MoveDown(int row);
  bool MoveToTop(int row);
  bool MoveToBottom(int row);
  // Every dictionary but the base one is removed and the paths of
  // DEFAULT_DIC DIC0 to DIC3 are listed in that order at the top.
  void Defaults();
  // Puts back the list as it was when the page was first shown.
  void Cancel();

  // The row to select after the last operation (-1: none).
  int selected() const { return selected_; }

 private:
  bool IsDictionaryRow(int row) const { return row >= 0 && row < dictionary_count(); }
  void MakeReceiving(int index);
  void Move(int from, int to);

  CAppSettings& settings_;
  QList<CDictEntry> backup_;
  bool initialised_ = false;
  int selected_ = -1;
};

#endif  // VELL_CLIENT_CORE_SETUP_DICT_PAGE_MODEL_H_
