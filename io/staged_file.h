#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/binary_file.h"
#include "io/file_system.h"

namespace vortan {

// A result file that replaces its final path only when it is complete.
// The bytes go to a private temporary in the final path's folder, named
// "." + final name + "." + 16 random hexadecimal digits + ".tmp" (never
// taken for a capture, a result or a pattern library), created there under
// a name no other file has and reached through the open folder, so the
// depth of the folder's path does not matter. Commit() renames the
// temporary over the final path in one step. Where the final name is free
// and the file system can, the temporary is made without a name and linked
// to the final one instead (one change of the folder, not two); it takes
// its temporary name only when another file took the final one meanwhile.
// A StagedFile that goes without Commit() removes its temporary, and so does
// the interrupt cleanup when the program is stopped by a signal. Until then an
// earlier file at the final path stays as it was. A replacing result takes the
// permission bits (and, where the process may, the owner) of the file it
// replaces. Nothing is made durable by hand: after a power loss the newest
// results may be missing, never partly written.
class StagedFile {
 public:
  // Creates the temporary; throws IoError naming finalPath when it cannot
  // (the numbers of FileSystem::Open, 5 when no fresh name could be had, 4
  // when the interrupt cleanup has no slot left) and with 5 when finalPath
  // is a directory or a file that may not be written.
  StagedFile(FileSystem& fs, const std::string& finalPath);
  // The same in folder, open already for finalPath's folder (by
  // OpenResultFolder), so that the results of one run share it.
  StagedFile(std::shared_ptr<Folder> folder, std::string finalPath);
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  ~StagedFile();

  // The temporary, for buffered, seekable writing.
  BinaryFile& file() { return file_; }
  void Write(const uint8_t* data, size_t size) { file_.Write(data, size); }

  // Finish() and Publish() in one.
  void Commit();
  // Writes out the temporary, and closes it where it has a name.
  void Finish();
  // Puts the finished temporary in place of the final path.
  void Publish();

  const std::string& finalPath() const { return finalPath_; }
  std::string temporaryPath() const { return folder_->PathOf(temporaryName_); }
  bool committed() const { return committed_; }

 private:
  friend void CommitAll(const std::vector<StagedFile*>& files);

  // What a failed run can do about the file this one replaced: nothing
  // (none was kept), rename the kept one back, or remove this one where
  // there was none.
  enum class Earlier { kNotKept, kKept, kAbsent };

  void Discard() noexcept;
  // Gives an unnamed temporary the final name when that was free at the
  // start and still is; false when the temporary goes the named way.
  bool LinkWhereFree();
  // Gives an unnamed temporary its temporary name and closes it.
  void NameTemporary();
  // Closes a temporary that took the final name unnamed; throws IoError
  // naming the final path when that reports a failure.
  void CloseLinked();
  // Publish(), keeping the earlier file under a second name until
  // PutBack() or ForgetEarlier().
  void PublishKeepingEarlier();
  void PutBack() noexcept;
  void ForgetEarlier() noexcept;

  std::shared_ptr<Folder> folder_;
  std::string finalPath_;
  std::string finalName_;
  std::string temporaryName_;
  int cleanupSlot_ = -1;
  // The temporary's own handle (held by file_) while it is open, when it
  // was made without a name: the final name was free, and the file takes
  // it in one link. A racing run's file there sends it the named way.
  FileHandle* unnamed_ = nullptr;
  bool named_ = false;  // temporaryName_ is in the folder
  BinaryFile file_;
  bool committed_ = false;
  Earlier earlier_ = Earlier::kNotKept;
  std::string earlierName_;
};

// The folder of finalPath, for the StagedFiles of one run; throws IoError
// naming finalPath when it cannot be opened.
std::shared_ptr<Folder> OpenResultFolder(FileSystem& fs,
                                         const std::string& finalPath);

// Commits several results of one run: all are finished first, so a failure
// (a full disk) replaces none of them; then all are renamed with the
// interrupt signals held back, so that an interruption lands all or none.
// When a rename fails after earlier ones landed, those are put back (the
// files they replaced return under their names) before the error goes on.
void CommitAll(const std::vector<StagedFile*>& files);

// Whether name (without folder) is one a StagedFile gives its temporaries,
// now or in earlier versions (".NAME.<process>-<number>.tmp"), so that a
// leftover of a killed run can be told from a user's file with certainty.
bool IsStagedTemporaryName(const std::string& name);

}  // namespace vortan
