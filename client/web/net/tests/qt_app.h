// The one QCoreApplication of a test program whose tests run the event loop.
// It is made before any test's members (servers, sockets), which need the
// thread's event dispatcher from their start.

#ifndef VELL_CLIENT_WEB_NET_TESTS_QT_APP_H_
#define VELL_CLIENT_WEB_NET_TESTS_QT_APP_H_

#include <QCoreApplication>

inline QCoreApplication* TestApp() {
  static int argc = 1;
  static char name[] = "client_web_net_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return app;
}

inline QCoreApplication* const kTestApp = TestApp();

#endif  // VELL_CLIENT_WEB_NET_TESTS_QT_APP_H_
