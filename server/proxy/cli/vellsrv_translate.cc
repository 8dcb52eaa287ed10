// vellsrv-translate: translates its arguments through the translation server
// on the session bus, the bus starting the server when it is not running.
//
//   vellsrv-translate [--dict-dir FOLDER] [--title] [--] TEXT...
//
// An argument that starts with "-" is an option (--help, --dict-dir, --title)
// until "--"; an unknown one is refused with the usage.  The text goes as
// prose, the way the workbench sends a document's sentences ("Nothing to do."
// is a message, not a heading); --title sends it as a title.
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
// The unit types the text goes as: a sentence of prose, or a title.
constexpr int32_t kProseUnit = 0;
constexpr int32_t kTitleUnit = 1;

constexpr char kUsage[] =
    "Usage: vellsrv-translate [--dict-dir FOLDER] [--title] [--] TEXT...\n"
    "  Translates TEXT (the arguments joined by blanks) into Korean through the\n"
    "  translation server on the session bus.\n"
    "  --dict-dir FOLDER  the dictionary folder (default: the server's own)\n"
    "  --title            translate TEXT as a title, not as prose\n"
    "  --help             this text\n"
    "  --                 every later argument is text, even one starting with -\n";

int Refuse(const QString& why) {
  std::fprintf(stderr, "vellsrv-translate: %s\n%s", qPrintable(why), kUsage);
  return 2;
}

int Fail(const char* what, const QString& why) {
  std::fprintf(stderr, "vellsrv-translate: %s: %s\n", what, qPrintable(why));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  QByteArray folder;  // empty: the server's own dictionary folder
  QStringList args;   // the words of the text
  bool options_end = false;
  int32_t unit_type = kProseUnit;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (options_end || argument.size() < 2 || !argument.startsWith(QLatin1Char('-'))) {
      args << argument;
    } else if (argument == QLatin1String("--")) {
      options_end = true;
    } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (argument == QLatin1String("--title")) {
      unit_type = kTitleUnit;
    } else if (argument == QLatin1String("--dict-dir")) {
      if (++i == arguments.size())
        return Refuse(QStringLiteral("--dict-dir needs a folder"));
      folder = QFile::encodeName(arguments[i]);
    } else if (argument.startsWith(QLatin1String("--dict-dir="))) {
      folder = QFile::encodeName(argument.mid(qsizetype(sizeof("--dict-dir=") - 1)));
    } else {
      return Refuse(QStringLiteral("unknown option: ") + argument);
    }
  }
  if (args.isEmpty()) return Refuse(QStringLiteral("no text to translate"));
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
      server.TranslateSimple(id, unit_type, QByteArray::fromStdString(text), kCapacity,
                             kCapacity, QByteArray(200, '\0'), 0, size, out, segments);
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
