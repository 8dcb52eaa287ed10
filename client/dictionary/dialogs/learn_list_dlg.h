// CLearnListDlg: the small list that opens beside a word of the text with
// its candidate translations (or parts of speech) and, below them, the
// word-level actions the caller allows.
//
// The caller gives the texts, which of them are candidates, and a flag
// word; the dialog adds the action items:
//   a candidate ending in "<--학습" (a learnt choice)  "((학습 해제))"
//   flag kListOfPartsOfSpeech                         "((번역어 변경))"
//   otherwise, flag kOfferPartOfSpeech                "((품사 변경))"
//   otherwise, flag kOfferRegistration                "((사전 등록))"
// On OK the caller reads the index chosen (in its own numbering of the
// texts) and an action code: 0 for a candidate, the item's code for an
// action; both are -1 after cancel.  The "학습" check box shows only with
// kOfferLearning; its state is kept for the caller.  "사전" asks for the
// selected text in the dictionary browser (dictionaryRequested).

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_LEARN_LIST_DLG_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_LEARN_LIST_DLG_H_

#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <cstdint>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

class CLearnListDlg : public QDialog {
  Q_OBJECT

 public:
  // Flag word.
  static constexpr uint16_t kOfferRegistration = 0x01;
  static constexpr uint16_t kOfferLearning = 0x02;
  static constexpr uint16_t kOfferPartOfSpeech = 0x04;
  static constexpr uint16_t kListOfPartsOfSpeech = 0x20;

  // Action codes of the action items.
  static constexpr int kActionNone = 0;
  static constexpr int kActionDropLearnt = 1;
  static constexpr int kActionChangeWord = 2;
  static constexpr int kActionPartOfSpeech = 3;
  static constexpr int kActionRegister = 4;

  // The mark the server puts after a learnt candidate.
  static constexpr char kLearntMark[] = "<--학습";

  // |texts| in the caller's numbering; |count| of them from |first| on are
  // the candidates shown.  |anchor| (may be null) is the caller's window,
  // |offset| the place beside it in that window's coordinates; |learn| the
  // check box's first state.
  CLearnListDlg(const QStringList& texts, int count, int first, uint16_t flags,
                bool learn, QWidget* anchor, const QPoint& offset,
                QWidget* parent = nullptr);

  // Fills the list, sizes the window to its longest item and places it.
  void Prepare();
  // Prepare and exec.
  int Run();

  int chosen() const { return chosen_; }
  int action() const { return action_; }
  bool learn() const { return learn_; }

  QListWidget* list() const { return list_; }
  QCheckBox* learn_box() const { return learn_box_; }
  QPushButton* dictionary_button() const { return dictionary_; }
  QPushButton* help_button() const { return help_; }

  // The action items the flags and the candidates give, in list order:
  // their texts and codes.  Widget-free.
  struct ActionItem {
    const char* text;
    int code;
  };
  static std::vector<ActionItem> ActionItems(const QStringList& candidates,
                                             uint16_t flags);
  // |place| moved so that |size| stays inside |desktop|.
  static QPoint KeptInside(const QPoint& place, const QSize& size, const QRect& desktop);

 public slots:
  void accept() override;
  void reject() override;

 signals:
  // "사전" with |word| selected.
  void dictionaryRequested(const QString& word);

 private:
  void OnDictionary();
  void OnHelp();

  QStringList texts_;
  int count_;
  int first_;
  uint16_t flags_;
  bool learn_;
  QWidget* anchor_;
  QPoint offset_;
  std::vector<int> codes_;  // one per list row
  int chosen_ = -1;
  int action_ = -1;
  QListWidget* list_;
  QCheckBox* learn_box_;
  QPushButton* help_;
  QPushButton* dictionary_;
};

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_LEARN_LIST_DLG_H_
