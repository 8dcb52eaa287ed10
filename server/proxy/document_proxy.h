// The clients' proxy of the translation server: VellsrvDocumentProxy, one
// method per method of "VavOvaZA.Document.k" and the signal Completion,
// generated from server/dbus/VavOvaZA.Document.k.xml.  Set its reply time-out
// with SetServerCallTimeout before the first call.

#ifndef VELL_SERVER_PROXY_DOCUMENT_PROXY_H_
#define VELL_SERVER_PROXY_DOCUMENT_PROXY_H_

#include "server/proxy/call_timeout.h"
#include "vellsrv_document_proxy.h"

inline constexpr char kVellsrvService[] = "VavOvaZA.Document.k";
inline constexpr char kVellsrvPath[] = "/Document";

#endif  // VELL_SERVER_PROXY_DOCUMENT_PROXY_H_
