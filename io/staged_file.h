#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/binary_file.h"
#include "io/file_system.h"

namespace vortan {

// A result file that replaces its final path only when it is complete.
// The bytes go to a private temporary in the final path's folder, named
// "." + final name + "." + process id + "-" + number + ".tmp" (never taken
// for a capture, a result or a pattern library). Commit() makes them
// durable and renames the temporary over the final path in one step; a
// StagedFile that goes without Commit() removes its temporary, and so does
// the interrupt cleanup when the program is stopped by a signal. Until then
// an earlier file at the final path stays as it was.
class StagedFile {
 public:
  // Creates the temporary; throws IoError when it cannot (the numbers of
  // FileSystem::Open, 4 when the interrupt cleanup has no slot left) and
  // with 5 when finalPath is a directory or a file that may not be written.
  StagedFile(FileSystem& fs, std::string finalPath);
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  ~StagedFile();

  // The temporary, for buffered, seekable writing.
  BinaryFile& file() { return file_; }
  void Write(const uint8_t* data, size_t size) { file_.Write(data, size); }

  // Starts writing what was handed to the temporary so far to the disk
  // (FileHandle::StartWriteback); nothing is durable before Finish().
  void StartWriteback() { file_.StartWriteback(); }
  // Finish() and Publish() in one.
  void Commit();
  // Writes out, makes durable and closes the temporary.
  void Finish();
  // Renames the finished temporary over the final path.
  void Publish();

  const std::string& finalPath() const { return finalPath_; }
  const std::string& temporaryPath() const { return temporaryPath_; }
  bool committed() const { return committed_; }

 private:
  void Discard() noexcept;

  FileSystem* fs_;
  std::string finalPath_;
  std::string temporaryPath_;
  int cleanupSlot_ = -1;
  BinaryFile file_;
  bool committed_ = false;
};

// Commits several results of one run: all are finished first, so a failure
// (a full disk) replaces none of them; then all are renamed with the
// interrupt signals held back, so that an interruption lands all or none.
void CommitAll(const std::vector<StagedFile*>& files);

}  // namespace vortan
