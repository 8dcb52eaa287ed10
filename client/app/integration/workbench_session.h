// What the bus tests of the workbench's view share: a session of its own on
// the real server, set as the program's server, and the view over it with
// the server's completions wired to it, as vorn makes them at start.

#ifndef VELL_CLIENT_APP_INTEGRATION_WORKBENCH_SESSION_H_
#define VELL_CLIENT_APP_INTEGRATION_WORKBENCH_SESSION_H_

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <memory>

#include "client/app/app_commands.h"
#include "client/app/integration/bus_test_support.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/server_binding.h"
#include "client/core/transrv.h"

namespace bus_test {

// Everyday sentences the engine translates whole, for the tests' documents.
inline constexpr const char* kSentences[] = {
    "The cat sleeps on the bed.",
    "I love you.",
    "We read a book in the library.",
    "She bought a new car yesterday.",
    "The children play in the park after school.",
    "He wants to learn Korean.",
    "The weather is very cold today.",
    "They will visit their grandmother next week.",
    "My brother works at a hospital.",
    "This program translates English documents into Korean.",
};
inline constexpr int kSentenceCount = static_cast<int>(std::size(kSentences));

// Opens the session into |transrv| (the server is started by its bus name);
// |boxes| are the messages shown so far, for the failure's text.  Call it
// through ASSERT_NO_FATAL_FAILURE.
inline void OpenSession(const QStringList& boxes, std::unique_ptr<Transrv>* transrv) {
  *transrv =
      ConnectTransrv(QDBusConnection::sessionBus(), Work() + "/no-server-program", 30000);
  ASSERT_NE(nullptr, *transrv) << boxes.join("\n").toStdString();
  ASSERT_EQ(0, (*transrv)->Init(QByteArray(), 30000));
  ASSERT_EQ(0, (*transrv)->SetClientWnd(kMainWindowNumber, nullptr));
  theSettings.set_server(transrv->get());
}

// The view over |doc|, shown, taking |transrv|'s completions.
inline std::unique_ptr<CVellView> OpenView(CVellDoc& doc, Transrv& transrv, int height) {
  auto view = std::make_unique<CVellView>(doc);
  CVellView* v = view.get();
  QObject::connect(&transrv, &Transrv::completed, v, [v](int window, int command) {
    if (window == kMainWindowNumber) v->OnCommand(command);
  });
  view->resize(900, height);
  view->show();
  return view;
}

}  // namespace bus_test

#endif  // VELL_CLIENT_APP_INTEGRATION_WORKBENCH_SESSION_H_
