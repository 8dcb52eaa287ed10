// The description of the server's automation interface: the introspection
// XML of "VavOvaZA.Document.k" (VavOvaZA.Document.k.xml, built into the
// program), read into the list of its methods in dispatch-id order with their
// argument types.  The server checks every call against it and answers
// introspection with it; the client proxy is generated from the same file.

#ifndef VELL_SERVER_DBUS_INTERFACE_DESCRIPTION_H_
#define VELL_SERVER_DBUS_INTERFACE_DESCRIPTION_H_

#include <QList>
#include <QString>
#include <QStringList>

inline constexpr char kDocumentService[] = "VavOvaZA.Document.k";
inline constexpr char kDocumentInterface[] = "VavOvaZA.Document.k";
inline constexpr char kDocumentPath[] = "/Document";
inline constexpr char kCompletionSignal[] = "Completion";

struct InterfaceArg {
  QString name;
  QString type;  // a D-Bus signature of one complete type
};

struct InterfaceMethod {
  QString name;
  QList<InterfaceArg> in;
  QList<InterfaceArg> out;

  QString InSignature() const;
  QString OutSignature() const;
  // True when the method's first argument names the caller's session.
  bool TakesSession() const { return !in.isEmpty() && in.first().name == "id"; }
};

struct InterfaceDescription {
  QString name;
  QList<InterfaceMethod> methods;  // in the order of the file
  QStringList signal_names;
  // The <interface> element as it stands in the file, for introspection.
  QString element;
};

// The XML built into the program.
const QString& DocumentInterfaceXml();

// Reads the first interface of an introspection XML text.  False, with the
// reason in *error, when the text is not well formed or has no interface.
bool ReadInterfaceDescription(const QString& xml, InterfaceDescription* description,
                              QString* error);

// The description of the built-in XML (read once; the XML is the program's own,
// so a failure to read it aborts).
const InterfaceDescription& DocumentInterface();

#endif  // VELL_SERVER_DBUS_INTERFACE_DESCRIPTION_H_
