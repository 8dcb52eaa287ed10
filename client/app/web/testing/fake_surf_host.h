// What the web translation's tests give CSurfCmd for the program: a host
// that keeps the editor's text and the posted commands, and a message
// presenter that keeps the texts shown.

#ifndef VELL_CLIENT_APP_WEB_TESTING_FAKE_SURF_HOST_H_
#define VELL_CLIENT_APP_WEB_TESTING_FAKE_SURF_HOST_H_

#include <QFile>
#include <QList>
#include <QStringList>
#include <cstring>
#include <string>

#include "client/app/automation/automation_host.h"
#include "client/core/messages.h"
#include "client/web/page_writer.h"
#include "platform/page_encoding.h"

class FakeSurfHost : public AutomationHost {
 public:
  bool MainWindowVisible() const override { return visible; }
  void ShowMainWindow(bool show) override { visible = show; }
  void PostCommand(int command) override { commands.append(command); }
  void BringToFront() override {}
  void CloseDialogs() override {}
  bool HasView() const override { return true; }
  bool HasTextPane() const override { return true; }
  void ClearSentenceMark() override {}
  void SetDictionaryRequest(const QByteArray& word) override {
    dictionary_request = word;
  }
  void SetViewState(uint16_t state) override { view_states.append(state); }
  bool CanStartCommand() const override { return can_start; }
  int32_t CancelWaitCount() const override { return 0; }
  bool AddOriginal() const override { return false; }
  uint32_t BilingualColour() const override { return 0xFF0000; }
  void ResetDocument() override {
    document.clear();
    ++resets;
  }
  // CP949 text, kept as UTF-8; where it went in |places|.
  bool InsertText(const QByteArray& text, InsertPlace place) override {
    places.append(place);
    document +=
        QString::fromStdString(page_encoding::Cp949ToUtf8Replacing(text.toStdString()));
    return true;
  }
  // A text file as the editor reads it: UTF-8.
  bool InsertFile(const QByteArray& path, InsertPlace place) override {
    places.append(place);
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    document += QString::fromUtf8(file.readAll());
    return true;
  }

  bool visible = false;
  bool can_start = true;
  QByteArray dictionary_request;  // CP949
  QList<uint16_t> view_states;
  QString document;
  QList<InsertPlace> places;
  QList<int> commands;
  int resets = 0;
};

class RecordingPresenter : public MessagePresenter {
 public:
  RecordingPresenter() { SetMessagePresenter(this); }
  ~RecordingPresenter() override { SetMessagePresenter(nullptr); }
  MessageAnswer ShowBox(MessageIcon, MessageButtons, const QString& text) override {
    boxes.append(text);
    return MessageAnswer::kOk;
  }
  void SetStatus(const QString& text) override { status.append(text); }
  QStringList boxes;
  QStringList status;
};

// Page translation hooks that mark each sentence with "K:" in place of
// translating it, and count the sentences in |count| when given.
inline PageTranslateHooks MarkingPageHooks(int* count = nullptr) {
  PageTranslateHooks hooks;
  hooks.translate = [count](int32_t, const char* text, int32_t* length, char* out,
                            uint8_t*) -> int32_t {
    if (count != nullptr) ++*count;
    std::string marked = std::string("K:") + text;
    if (static_cast<int32_t>(marked.size()) + 1 > *length) return -1;
    std::memcpy(out, marked.c_str(), marked.size() + 1);
    *length = static_cast<int32_t>(marked.size());
    return 0;
  };
  hooks.fetch_positions = [](int32_t* length, char*, uint8_t*) -> int32_t {
    *length = 0;
    return 0;
  };
  return hooks;
}

#endif  // VELL_CLIENT_APP_WEB_TESTING_FAKE_SURF_HOST_H_
