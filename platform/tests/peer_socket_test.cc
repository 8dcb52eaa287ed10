/*
 * Checks peer_socket's private socket folder and its "unix:path=" addresses. EnsurePrivateFolder
 * must create a folder of ours, or tighten one, to mode 0700, and must refuse a link, a file or
 * another user's folder, which IsPrivateFolder refuses too. RemoveDeadSockets must remove only
 * prefixed sockets with no listener. UnixPathAddress must escape a path so that PrivateSocketOf
 * gives it back, and PrivateSocketOf must refuse anything but one absolute socket path, with an
 * optional guid, inside a private folder.
 */
#include "platform/peer_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <string>

#include "platform/regular_file.h"
#include "platform/tests/test_files.h"

namespace {

// lstat reads a link's own mode, not its target's; the mask keeps the permission, setuid, setgid
// and sticky bits.
mode_t ModeOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(0, ::lstat(path.c_str(), &info)) << path;
  return info.st_mode & 07777;
}

TEST(PeerSocket, MakesAFolderOfThisUserAlone) {
  test_files::ScratchFolder scratch("peer-socket");
  std::string folder = scratch.Path("vellsrv");
  ::umask(022);
  ASSERT_TRUE(peer_socket::EnsurePrivateFolder(folder));
  // A umask of 022 takes nothing from others' read or search, so this 0700 comes from
  // EnsurePrivateFolder.
  EXPECT_EQ(0700u, ModeOf(folder));
  EXPECT_TRUE(peer_socket::IsPrivateFolder(folder));
  // Taken again as it is.
  EXPECT_TRUE(peer_socket::EnsurePrivateFolder(folder));
}

TEST(PeerSocket, TakesAwayOthersAccessToAFolderOfOurs) {
  test_files::ScratchFolder scratch("peer-socket");
  std::string folder = scratch.Path("open");
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0777));
  // chmod follows mkdir because the umask may have cut bits from the 0777 asked of mkdir.
  ASSERT_EQ(0, ::chmod(folder.c_str(), 0777));
  EXPECT_FALSE(peer_socket::IsPrivateFolder(folder));
  ASSERT_TRUE(peer_socket::EnsurePrivateFolder(folder));
  EXPECT_EQ(0700u, ModeOf(folder));
}

TEST(PeerSocket, RefusesALinkAFileAndAnotherUsersFolder) {
  test_files::ScratchFolder scratch("peer-socket");
  std::string real = scratch.Path("real");
  ASSERT_TRUE(peer_socket::EnsurePrivateFolder(real));
  std::string link = scratch.Path("link");
  ASSERT_EQ(0, ::symlink(real.c_str(), link.c_str()));
  EXPECT_FALSE(peer_socket::EnsurePrivateFolder(link));
  EXPECT_FALSE(peer_socket::IsPrivateFolder(link));
  std::string file = scratch.Path("file");
  test_files::WriteFile(file, "x");
  EXPECT_FALSE(peer_socket::EnsurePrivateFolder(file));
  EXPECT_FALSE(peer_socket::IsPrivateFolder(file));
  // Skipping only here lets the link and file checks run without root.
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
  std::string theirs = scratch.Path("theirs");
  ASSERT_EQ(0, ::mkdir(theirs.c_str(), 0700));
  // Giving the folder to uid and gid 65534 needs root and makes it another user's.
  ASSERT_EQ(0, ::chown(theirs.c_str(), 65534, 65534));
  EXPECT_FALSE(peer_socket::EnsurePrivateFolder(theirs));
  EXPECT_FALSE(peer_socket::IsPrivateFolder(theirs));
  // The refused folder keeps its mode: nothing is changed in a folder that is not ours.
  EXPECT_EQ(0700u, ModeOf(theirs));
}

// A socket bound at |path|, listening or not; its descriptor.
int BoundSocket(const std::string& path, bool listening) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The size must be strictly less, leaving room for the terminating NUL copied next.
  EXPECT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_EQ(0, ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  if (listening) EXPECT_EQ(0, ::listen(fd, 1));
  return fd;
}

// Only the sockets of the prefix that nobody listens on go.
TEST(PeerSocket, RemovesTheSocketsNobodyListensOn) {
  char pattern[] = "/tmp/ps-XXXXXX";  // a socket path has room for little
  ASSERT_NE(nullptr, ::mkdtemp(pattern));
  const std::string folder = pattern;
  // peer-live keeps listening, while peer-dead and other-dead are closed, leaving their socket
  // files bound with no listener.
  int live = BoundSocket(folder + "/peer-live", true);
  ::close(BoundSocket(folder + "/peer-dead", true));
  ::close(BoundSocket(folder + "/other-dead", true));
  test_files::WriteFile(folder + "/peer-file", "x");
  // Only peer-dead goes: other-dead lacks the prefix, peer-file is no socket, and peer-live has a
  // listener.
  EXPECT_EQ(1, peer_socket::RemoveDeadSockets(folder, "peer-"));
  EXPECT_TRUE(regular_file::Exists((folder + "/peer-live").c_str()));
  EXPECT_FALSE(regular_file::Exists((folder + "/peer-dead").c_str()));
  EXPECT_TRUE(regular_file::Exists((folder + "/other-dead").c_str()));
  EXPECT_TRUE(regular_file::Exists((folder + "/peer-file").c_str()));
  ::close(live);
  // remove_all is needed because mkdtemp made this folder outside any ScratchFolder.
  std::filesystem::remove_all(folder);
}

TEST(PeerSocket, EscapesAPathIntoAnAddressAndReadsItBack) {
  test_files::ScratchFolder scratch("peer-socket");
  // A space, a comma, '=' and '%' in the folder name must all be escaped in the address.
  std::string folder = scratch.Path("a b,c=%");
  ASSERT_TRUE(peer_socket::EnsurePrivateFolder(folder));
  std::string socket = folder + "/peer-1";
  std::string address = peer_socket::UnixPathAddress(socket);
  EXPECT_EQ(std::string::npos, address.find(' '));
  // No comma may follow the "unix:" prefix, so the path cannot split or add fields.
  EXPECT_EQ(std::string::npos, address.find(',', 5));
  // Each escape is '%' and two lowercase hex digits, and '%' itself is escaped as well.
  EXPECT_NE(std::string::npos, address.find("a%20b%2cc%3d%25/peer-1"));
  EXPECT_EQ(socket, peer_socket::PrivateSocketOf(address));
  EXPECT_EQ(socket, peer_socket::PrivateSocketOf(address + ",guid=0123abcd"));
}

TEST(PeerSocket, TakesOnlyASocketPathInAPrivateFolder) {
  test_files::ScratchFolder scratch("peer-socket");
  std::string mine = scratch.Path("mine");
  ASSERT_TRUE(peer_socket::EnsurePrivateFolder(mine));
  std::string open = scratch.Path("open");
  ASSERT_EQ(0, ::mkdir(open.c_str(), 0755));
  // chmod follows mkdir so the mode is 0755 whatever the umask, which lets others enter the
  // folder.
  ASSERT_EQ(0, ::chmod(open.c_str(), 0755));
  const std::string good = peer_socket::UnixPathAddress(mine + "/s");
  struct Case {
    std::string address;
    bool taken;
  } cases[] = {
      {good, true},
      {good + ",guid=00ff", true},
      {peer_socket::UnixPathAddress(open + "/s"), false},  // others may enter
      {peer_socket::UnixPathAddress(mine + "/"), false},   // no socket name
      {peer_socket::UnixPathAddress(mine + "/missing/s"), false},
      {"unix:abstract=" + mine + "/s", false},
      {"unix:tmpdir=" + mine, false},
      {"unix:path=s", false},  // relative
      {good + ",path=/tmp/x", false},
      {good + ",noise", false},
      {"tcp:host=127.0.0.1,port=4000", false},
      {"unix:path=" + mine + "/s%00x", false},
      {"unix:path=" + mine + "/s%2", false},
      {"autolaunch:", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // PrivateSocketOf returns an empty string for every refused address.
    EXPECT_EQ(c.taken, !peer_socket::PrivateSocketOf(c.address).empty()) << c.address;
  }
}

}  // namespace
