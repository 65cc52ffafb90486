/*
 * Mounts a size-limited tmpfs over a temporary directory, so that a test can run out of space
 * without touching the real disk. The destructor unmounts before dir_ is destroyed, which then
 * removes the mount point.
 */
#include "tests/support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace vortan::test {

SmallDisk::SmallDisk(size_t bytes) {
  std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  mounted_ = geteuid() == 0 && ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0,
                                       options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH lets the unmount succeed even while a file there is still open.
  if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
}

void SmallDisk::Fill(const std::string& name) {
  int fd = ::open((dir_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + name);
  std::vector<char> block(4096, 'f');
  // Blocks first, then single bytes for what is left of the last page.
  for (size_t step : {block.size(), size_t{1}})
    while (::write(fd, block.data(), step) > 0) {
    }
  // Saved at once, because close may overwrite errno.
  int error = errno;
  ::close(fd);
  if (error != ENOSPC) throw std::runtime_error("disk not filled: " + name);
}

}  // namespace vortan::test
