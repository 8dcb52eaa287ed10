// vellsrv-translate: translates its arguments through the translation server
// on the session bus, the bus starting the server when it is not running.
//
//   vellsrv-translate [--dict-dir FOLDER] TEXT...
//
// A session belongs to the connection that opened it, so Init, TranslateSimple
// and End go over one connection: what a shell cannot do with one gdbus call
// per method.  The text is UTF-8 on the command line and CP949 on the bus;
// the translation is printed in UTF-8.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusReply>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <string>

#include "platform/text_encoding.h"
#include "server/proxy/document_proxy.h"

namespace {

constexpr int32_t kBusyTimeoutMs = 30000;
constexpr int32_t kCapacity = 65536;

int Fail(const char* what, const QString& why) {
  std::fprintf(stderr, "vellsrv-translate: %s: %s\n", what, qPrintable(why));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  QByteArray folder;  // empty: the server's own dictionary folder
  if (args.size() >= 2 && args[0] == QLatin1String("--dict-dir")) {
    folder = QFile::encodeName(args[1]);
    args = args.mid(2);
  }
  if (args.isEmpty()) {
    std::fputs("Usage: vellsrv-translate [--dict-dir FOLDER] TEXT...\n", stderr);
    return 2;
  }
  // Characters CP949 lacks are folded (é to e, an em dash to "--"), and the
  // engine reads ASCII punctuation; what has no fold is said on stderr.
  const text_encoding::FoldedText folded =
      text_encoding::Utf8ToCp949Folding(args.join(QLatin1Char(' ')).toStdString());
  if (folded.lost > 0) {
    std::fprintf(stderr,
                 "vellsrv-translate: %d character(s) not representable in CP949\n",
                 folded.lost);
  }
  const std::string text = text_encoding::FoldPunctuationForEngine(folded.cp949);

  VellsrvDocumentProxy server(kVellsrvService, kVellsrvPath,
                              QDBusConnection::sessionBus());
  SetServerCallTimeout(server, kBusyTimeoutMs);
  int32_t id = 0;
  QDBusReply<int> init = server.Init(folder, kBusyTimeoutMs, 0, id);
  if (!init.isValid()) return Fail("Init", init.error().message());
  if (init.value() != 0) return Fail("Init", QString::number(init.value()));

  int32_t size = 0;
  QByteArray out;
  QByteArray segments;
  QDBusReply<int> translated =
      server.TranslateSimple(id, 1, QByteArray::fromStdString(text), kCapacity, kCapacity,
                             QByteArray(200, '\0'), 0, size, out, segments);
  server.End(id);
  if (!translated.isValid()) return Fail("TranslateSimple", translated.error().message());
  if (translated.value() < 0) {
    return Fail("TranslateSimple", QString::number(translated.value()));
  }
  std::string utf8;
  if (!text_encoding::Cp949ToUtf8(out.constData(), &utf8).ok) utf8 = out.constData();
  std::printf("%s\n", utf8.c_str());
  return 0;
}
