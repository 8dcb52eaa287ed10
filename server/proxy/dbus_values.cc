/*
 * Append writes each QVariant at the message's end and Read walks the arguments from the first;
 * both handle one type per value and stop with false at any other type, keeping what came before.
 */
#include "server/proxy/dbus_values.h"

#include <dbus/dbus.h>

#include <QByteArray>
#include <QMetaType>

namespace dbus_values {

bool Append(DBusMessage* message, const QVariantList& args) {
  DBusMessageIter out;
  dbus_message_iter_init_append(message, &out);
  for (const QVariant& arg : args) {
    // The exact metatype decides: a QVariant holding a long or a QString falls to default and
    // fails rather than being converted.
    switch (arg.metaType().id()) {
      case QMetaType::Int: {
        dbus_int32_t value = arg.toInt();
        if (!dbus_message_iter_append_basic(&out, DBUS_TYPE_INT32, &value)) return false;
        break;
      }
      case QMetaType::Short: {
        dbus_int16_t value = arg.value<short>();
        if (!dbus_message_iter_append_basic(&out, DBUS_TYPE_INT16, &value)) return false;
        break;
      }
      case QMetaType::QByteArray: {
        const QByteArray bytes = arg.toByteArray();
        const char* data = bytes.constData();
        DBusMessageIter array;
        // A byte array goes as a container with element signature y, filled by one fixed-array
        // call.
        if (!dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY,
                                              DBUS_TYPE_BYTE_AS_STRING, &array))
          return false;
        bool written = dbus_message_iter_append_fixed_array(
            &array, DBUS_TYPE_BYTE, &data, static_cast<int>(bytes.size()));
        // The container is closed before the fill's result is checked; either failure returns
        // false.
        if (!dbus_message_iter_close_container(&out, &array) || !written) return false;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

bool Read(DBusMessage* message, QVariantList* args) {
  DBusMessageIter in;
  // No arguments: true, with *args untouched.
  if (!dbus_message_iter_init(message, &in)) return true;  // no arguments
  do {
    switch (dbus_message_iter_get_arg_type(&in)) {
      case DBUS_TYPE_INT32: {
        dbus_int32_t value = 0;
        dbus_message_iter_get_basic(&in, &value);
        args->append(QVariant::fromValue<int>(value));
        break;
      }
      case DBUS_TYPE_INT16: {
        dbus_int16_t value = 0;
        dbus_message_iter_get_basic(&in, &value);
        args->append(QVariant::fromValue<short>(value));
        break;
      }
      case DBUS_TYPE_ARRAY: {
        // An array of any element but bytes ends the read with false.
        if (dbus_message_iter_get_element_type(&in) != DBUS_TYPE_BYTE) return false;
        DBusMessageIter array;
        dbus_message_iter_recurse(&in, &array);
        const char* data = nullptr;
        int length = 0;
        dbus_message_iter_get_fixed_array(&array, &data, &length);
        // QByteArray copies the bytes, so the value outlives the message.
        args->append(QVariant::fromValue(QByteArray(data, length)));
        break;
      }
      default:
        return false;
    }
  } while (dbus_message_iter_next(&in));
  return true;
}

}  // namespace dbus_values
