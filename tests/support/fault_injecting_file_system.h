#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace vortan::test {

// The file operations a run can make, as the fault injector counts them.
enum class FileOperation {
  kOpen,    // open an existing file for reading
  kCreate,  // create or truncate a file, or create a new one
  kRead,
  kWrite,
  kSeek,
  kSize,
  kClose,
  kRemove,
  kRename,
  kLink,  // give a file a second name
};

const char* FileOperationName(FileOperation operation);

// One operation that passed through the injector.
struct FileOperationRecord {
  FileOperation operation;
  std::string path;
  int occurrence;    // 1 for the first operation of its kind, 2 for the next...
  size_t bytes = 0;  // bytes asked to write or delivered by a read
};

// Wraps another file system and makes one chosen operation fail, the way
// the operating system would: the Nth create fails with "cannot create"
// and error 3 or 5, the Nth write with "cannot write" and 101 (disk full),
// and so on. Every operation, failed or not, is recorded, so a test can
// first run cleanly to learn the operations of a run and then inject a
// fault at each of them in turn. Operations after the fault behave
// normally.
class FaultInjectingFileSystem : public FileSystem {
 public:
  explicit FaultInjectingFileSystem(FileSystem& inner = RealFileSystem());
  ~FaultInjectingFileSystem() override;

  // The occurrence-th operation of this kind (counted from 1) throws
  // IoError with errorNumber instead of doing its work. Replaces an
  // earlier fault.
  void FailAt(FileOperation operation, int occurrence, int errorNumber);
  // The occurrence-th read, and every later read through the same open
  // file, delivers no bytes, as if the file ended there (its size still
  // reports the full length).
  void EndFileAt(int readOccurrence);
  // No fault; the counts start again from 0 and the record is cleared.
  void Reset();

  const std::vector<FileOperationRecord>& operations() const;
  // The operation at which the fault struck; nullopt when it did not.
  std::optional<FileOperationRecord> faultStruck() const;

  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override;
  void Remove(const std::string& path) override;
  // Recorded under the name from.
  void Rename(const std::string& from, const std::string& to) override;
  void Link(const std::string& from, const std::string& to) override;
  bool MayReplace(const std::string& path) override;
  std::vector<std::string> ListDirectory(const std::string& dir) override;

  struct State;

 private:
  FileSystem& inner_;
  std::shared_ptr<State> state_;  // shared with the open files
};

}  // namespace vortan::test
