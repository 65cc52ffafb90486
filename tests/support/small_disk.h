#pragma once

#include <cstddef>
#include <string>

#include "tests/support/temp_dir.h"

namespace vortan::test {

// A folder on a file system of its own, a tmpfs of a few pages, for runs on
// a full disk. Mounting needs the right to (root); where it is missing,
// mounted() is false and the test should skip.
class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes = 256 * 1024);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const TempDir& dir() const { return dir_; }
  // Takes up the space left with the file name, so that the next write of
  // any file fails for want of space.
  void Fill(const std::string& name);

 private:
  TempDir dir_;
  bool mounted_ = false;
};

}  // namespace vortan::test
