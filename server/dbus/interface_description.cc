/*
 * Parses introspection XML into an InterfaceDescription holding the first interface's name, its
 * methods with their in and out arguments in file order, its signal names and the element's own
 * text. ReadInterfaceDescription walks the tokens and keeps a pointer to the method whose args it
 * is collecting, stopping at the first interface's end tag. DocumentInterface reads the built-in
 * XML once and aborts the program if that fails.
 */
#include "server/dbus/interface_description.h"

#include <QXmlStreamReader>
#include <cstdio>
#include <cstdlib>

namespace {

// Concatenates each argument's type in order, so args typed "i" then "as" give the signature
// "ias".
QString Joined(const QList<InterfaceArg>& args) {
  QString signature;
  for (const InterfaceArg& arg : args) signature += arg.type;
  return signature;
}

}  // namespace

QString InterfaceMethod::InSignature() const { return Joined(in); }
QString InterfaceMethod::OutSignature() const { return Joined(out); }

bool ReadInterfaceDescription(const QString& xml, InterfaceDescription* description,
                              QString* error) {
  *description = InterfaceDescription();
  QXmlStreamReader reader(xml);
  bool in_interface = false;
  bool done = false;
  qint64 element_start = -1;
  InterfaceMethod* method = nullptr;
  while (!reader.atEnd() && !done) {
    QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      const QStringView tag = reader.name();
      const QXmlStreamAttributes attributes = reader.attributes();
      if (!in_interface && tag == u"interface") {
        in_interface = true;
        description->name = attributes.value("name").toString();
        // The reader stands just behind the start tag: find where it began.
        element_start =
            xml.lastIndexOf(QStringLiteral("<interface"), reader.characterOffset() - 1);
      } else if (in_interface && tag == u"method") {
        description->methods.append({attributes.value("name").toString(), {}, {}});
        method = &description->methods.last();
      } else if (in_interface && tag == u"signal") {
        description->signal_names.append(attributes.value("name").toString());
        // Clearing the method pointer keeps a signal's args from being added to the method before
        // it.
        method = nullptr;
      } else if (in_interface && tag == u"arg" && method != nullptr) {
        InterfaceArg arg{attributes.value("name").toString(),
                         attributes.value("type").toString()};
        // An arg with no direction, or any direction other than "out", counts as an input.
        if (attributes.value("direction") == u"out") {
          method->out.append(arg);
        } else {
          method->in.append(arg);
        }
      }
    } else if (token == QXmlStreamReader::EndElement) {
      // Args after a method's end tag belong to no method and are skipped.
      if (reader.name() == u"method") method = nullptr;
      if (in_interface && reader.name() == u"interface") {
        // The character offset stands just past the end tag, so the copy runs from "<interface"
        // through "</interface>".
        description->element =
            xml.mid(element_start, reader.characterOffset() - element_start);
        done = true;
      }
    }
  }
  if (reader.hasError()) {
    *error = reader.errorString();
    return false;
  }
  if (!done || element_start < 0) {
    *error = QStringLiteral("no interface");
    return false;
  }
  return true;
}

const InterfaceDescription& DocumentInterface() {
  // A function-local static, so the XML is parsed only on the first call, and that initialisation
  // is thread-safe.
  static const InterfaceDescription description = [] {
    InterfaceDescription read;
    QString error;
    if (!ReadInterfaceDescription(DocumentInterfaceXml(), &read, &error)) {
      std::fprintf(stderr, "vellsrv: the built-in interface description is broken: %s\n",
                   qPrintable(error));
      std::abort();
    }
    return read;
  }();
  return description;
}
