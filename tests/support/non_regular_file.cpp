/*
 * Creates a FIFO, a Unix socket or a character device node at a path, and records what stands at a
 * path so a test can check afterwards that a writer left it unchanged. Kinds lists what Make can
 * create for the current user. At snapshots the node's identity and type without following links,
 * for comparison with ==.
 */
#include "non_regular_file.h"

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace nonregular {

std::vector<std::string> Kinds() {
  std::vector<std::string> kinds = {"FIFO", "socket"};
  // Creating a character device node needs privilege, so this kind is offered only when the
  // effective user is root.
  if (::geteuid() == 0) kinds.push_back("device");
  return kinds;
}

bool Make(const std::string& kind, const std::string& path, int& socketFd) {
  socketFd = -1;
  if (kind == "FIFO") return ::mkfifo(path.c_str(), 0666) == 0;
  if (kind == "device") return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
  // Any kind other than "FIFO" or "device" is made as a socket. socketFd may hold an open
  // descriptor even when this returns false, so the caller should close it whenever it is not -1.
  socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path must fit in sun_path together with its terminating NUL, which the memcpy copies.
  if (socketFd < 0 || path.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return ::bind(socketFd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
}

Node At(const std::string& path) {
  struct stat st{};
  // When lstat fails, the result is an all-default Node.
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino, st.st_mode, st.st_rdev};
}

}  // namespace nonregular
