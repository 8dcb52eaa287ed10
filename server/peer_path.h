// What the server asks of a path that a client names.
//
// A client cannot know the folder the server runs in, so a relative path
// names nothing it means; only absolute paths are used.  What the path then
// opens is checked where it is opened (platform/regular_file.h: regular files
// only, no links, nothing that can make a call wait).

#ifndef VELL_SERVER_PEER_PATH_H_
#define VELL_SERVER_PEER_PATH_H_

#include <string_view>

inline bool IsPeerPath(std::string_view path) { return !path.empty() && path[0] == '/'; }
inline bool IsPeerPath(const char* path) {
  return path != nullptr && IsPeerPath(std::string_view(path));
}

#endif  // VELL_SERVER_PEER_PATH_H_
