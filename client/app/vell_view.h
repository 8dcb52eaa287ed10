// CVellView: the view of the document in the main window.
//
// It owns the translation run of the document: while one runs, closing the
// window asks it to stop and waits for runEnded().  The text pane and the
// translation commands are built into it by the editor; until then it is an
// empty pane that answers no command.

#ifndef VELL_CLIENT_APP_VELL_VIEW_H_
#define VELL_CLIENT_APP_VELL_VIEW_H_

#include <QWidget>

#include "client/app/vell_doc.h"

class CVellView : public QWidget {
  Q_OBJECT

 public:
  explicit CVellView(CVellDoc& doc, QWidget* parent = nullptr);

  CVellDoc& doc() { return doc_; }
  // Whether a translation run is under way.
  virtual bool IsTranslating() const { return translating_; }
  // Asks the run to stop; runEnded() follows when it has.
  virtual void OnStopTranslation();
  // A command routed to the view; false when it does not handle it.
  virtual bool OnCommand(int command);
  // Opens |path| as a document of |kind| (0: by its extension); false when
  // it cannot.  The empty pane opens nothing.
  virtual bool OpenDocumentFile(const QString& path, int kind);

  // The run's state, for the run that the view drives.
  void SetTranslating(bool translating);

 signals:
  void runStarted();
  void runEnded();

 private:
  CVellDoc& doc_;
  bool translating_ = false;
};

#endif  // VELL_CLIENT_APP_VELL_VIEW_H_
