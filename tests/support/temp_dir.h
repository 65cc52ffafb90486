#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vortan::test {

// A fresh, empty directory for one test (under $TMPDIR or /tmp), removed
// with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string operator/(std::string_view name) const;

  // The names of the entries in the directory, sorted, without "." and "..".
  std::vector<std::string> Files() const;

 private:
  std::string path_;
};

// Whole files as bytes. ReadFile of a missing file throws std::runtime_error.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);

}  // namespace vortan::test
