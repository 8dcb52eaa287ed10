// The methods of the automation interface, one entry each in the order of
// their dispatch ids (1 to 76): the name as it stands in the interface
// description and the function that answers it through the server core.
//
// A handler reads the call's arguments in their order (the caller's session
// first, when the method takes one: the dispatcher has already checked that
// the caller owns it), calls the core, writes the reply's arguments after the
// result in their order, and returns the result.

#ifndef VELL_SERVER_DBUS_DOCUMENT_METHODS_H_
#define VELL_SERVER_DBUS_DOCUMENT_METHODS_H_

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

#include "server/dbus/bus_arguments.h"
#include "server/server_core.h"

class SessionOwners;

struct DocumentCall {
  ServerCore& core;
  SessionOwners& owners;
  // The unique bus name of the calling connection.
  const QString& caller;
  // The folder Init uses when the caller names none.
  const QByteArray& default_dict_folder;
  // The address of the server's direct road; empty when it has none.
  const QByteArray& peer_address;
  BusArgReader& in;
  BusArgWriter& out;
};

using DocumentMethodHandler = int32_t (*)(DocumentCall& call);

struct DocumentMethod {
  int dispatch_id;
  const char* name;
  DocumentMethodHandler handler;
};

inline constexpr int kDocumentMethodCount = 76;

// The table, in dispatch-id order.
std::span<const DocumentMethod> DocumentMethods();

#endif  // VELL_SERVER_DBUS_DOCUMENT_METHODS_H_
