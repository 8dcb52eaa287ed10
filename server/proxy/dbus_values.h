// The values of vellsrv's interface between libdbus messages and QVariants:
// int32 as int, int16 as short, a byte array as QByteArray.  The direct
// road's two ends read and write their messages with libdbus and give the
// values to the code that Qt's D-Bus messages serve elsewhere.

#ifndef VELL_SERVER_PROXY_DBUS_VALUES_H_
#define VELL_SERVER_PROXY_DBUS_VALUES_H_

#include <QVariantList>

struct DBusMessage;

namespace dbus_values {

// Appends |args| to |message|; false, with the message as far as written,
// when a value has another type or memory runs out.
bool Append(DBusMessage* message, const QVariantList& args);
// The arguments of |message|; false, with *args as far as read, when one has
// another type.
bool Read(DBusMessage* message, QVariantList* args);

}  // namespace dbus_values

#endif  // VELL_SERVER_PROXY_DBUS_VALUES_H_
