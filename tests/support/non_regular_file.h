// Things that stand under a file's name without being a regular file, for the tests of the
// writers and readers that must leave them alone.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

namespace nonregular {

// "FIFO", "device" (a copy of /dev/full's node; only where nodes may be made, as root) and
// "socket"; Kinds() leaves out what cannot be made here.
std::vector<std::string> Kinds();

// Makes the kind at `path`; a socket's descriptor goes to `socketFd` (close it when done).
bool Make(const std::string& kind, const std::string& path, int& socketFd);

// What stands under a name, as far as a write could change it (links not followed).
struct Node {
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  dev_t rdev = 0;
  bool operator==(const Node&) const = default;
};
Node At(const std::string& path);

}  // namespace nonregular
