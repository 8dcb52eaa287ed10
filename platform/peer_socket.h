// Where a program offers a direct connection to its own user's other
// programs: a Unix socket in a folder that only this user may enter, and the
// D-Bus address that names it.
//
// The folder is what keeps other users out before any authentication: a
// folder of the effective user, not a link, with no access at all for group
// or others.  An address here is always a socket path ("unix:path=..."),
// never an abstract socket, which has no permissions at all, nor TCP.

#ifndef VELL_PLATFORM_PEER_SOCKET_H_
#define VELL_PLATFORM_PEER_SOCKET_H_

#include <string>
#include <string_view>

namespace peer_socket {

// Makes |path| a folder of this user's alone: creates it (mode 0700) when
// nothing has the name, and takes one that is there only when it is a folder
// (not a link) owned by the effective user; a group or others' access to it
// is taken away.  False, with errno, when it cannot be so.
bool EnsurePrivateFolder(const std::string& path);

// True when |path| is such a folder now; changes nothing.
bool IsPrivateFolder(const std::string& path);

// Removes the sockets in |folder| whose names begin with |prefix| and that
// nobody listens on any more (left by a program that did not end cleanly);
// live ones stay.  The number removed.
int RemoveDeadSockets(const std::string& folder, std::string_view prefix);

// The D-Bus address of the socket at the absolute |path|, its bytes escaped
// as addresses require.
std::string UnixPathAddress(std::string_view path);

// The socket path of |address| when it is a "unix:path=" address (a "guid"
// key may follow) naming a socket directly inside a private folder of this
// user's (IsPrivateFolder); empty otherwise.
std::string PrivateSocketOf(std::string_view address);

}  // namespace peer_socket

#endif  // VELL_PLATFORM_PEER_SOCKET_H_
