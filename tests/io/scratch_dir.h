/*
 * Paths joined with operator/ go to the static helpers, which store and fetch whole files in
 * binary mode, byte for byte.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh directory for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    // mkdtemp overwrites the X's in place, so the pattern needs a writable buffer.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "io-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const {
    return (path_ / name).string();
  }

  // An unopenable file reads as empty.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};
