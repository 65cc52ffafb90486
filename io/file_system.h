#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vortan {

// An open file of the operating system, unbuffered. Every failure throws
// IoError with the file's name.
class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Reads up to size bytes; returns how many were read (0 at the end).
  virtual size_t Read(uint8_t* data, size_t size) = 0;
  // Writes all bytes or throws (101 when the disk is full).
  virtual void Write(const uint8_t* data, size_t size) = 0;
  virtual void Seek(int64_t position) = 0;
  virtual int64_t Size() = 0;
  virtual void Close() = 0;
  // The system's descriptor of the open file; -1 where there is none.
  virtual int descriptor() const { return -1; }
};

// What Folder::Link did: every outcome is an expected one.
enum class LinkResult {
  kLinked,
  kNoSuchFile,  // there is no file of the name
  kNameTaken,   // the second name is taken
  kNotLinked,   // the folder's file system gives this file no second name
};

// What stands at the name a new file is to take.
enum class Occupant {
  kNothing,      // the name is free
  kReplaceable,  // a file a new one may replace (or the folder cannot tell)
  kKept,         // a directory, or a file this program may not write
};

// A folder opened once: its entries are then reached by their names alone,
// so the length of the folder's path matters only when it is opened. The
// staged results of a run are made, renamed and removed through one.
// Throws IoError with the numbers of FileSystem::Open.
class Folder {
 public:
  virtual ~Folder() = default;
  // Creates the file name, which must not exist yet (80 when it does), and
  // keeps it marked as in use while it is open. When the file like exists,
  // the new one takes its permission bits and, where the process may, its
  // owner and group.
  virtual std::unique_ptr<FileHandle> CreateNew(const std::string& name,
                                                const std::string& like) = 0;
  virtual void Remove(const std::string& name) = 0;
  // Removes name unless a file of a running program has it open as in use
  // (CreateNew); false when it was in use.
  virtual bool RemoveUnlessInUse(const std::string& name) = 0;
  // Replaces to by from in one step, as FileSystem::Rename.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Gives the file name the second name to (a hard link) where the
  // folder's file system can; never throws.
  virtual LinkResult Link(const std::string& name, const std::string& to) = 0;
  // Whether a new file may take the place of name, and whether the name is
  // taken at all (as FileSystem::MayReplace).
  virtual Occupant Examine(const std::string& name) = 0;
  // A new file in the folder that has no name yet, where its file system
  // can make one: it is marked as in use while open, like CreateNew's, and
  // nothing of it is left when it is closed without a name, so an
  // interrupted run has nothing to remove. Null where the folder cannot
  // make one; CreateNew then gives the usual outcome.
  virtual std::unique_ptr<FileHandle> CreateUnnamed() { return nullptr; }
  // Gives file, an open file from CreateUnnamed, the name to, which must be
  // free (kNameTaken when it is not). Throws IoError with the numbers of
  // Rename for every other failure.
  virtual LinkResult NameUnnamed(FileHandle& file, const std::string& to);
  // Removes name when it still names the open file; false when it names
  // something else or nothing.
  virtual bool RemoveIfStill(FileHandle& file, const std::string& name);
  virtual std::vector<std::string> List() = 0;
  // The system's handle of the open folder for a signal handler that must
  // remove a name in it; -1 where entries are reached by their whole path.
  virtual int descriptor() const { return -1; }
  // The entry's path as the user gave the folder ("dir/name").
  virtual std::string PathOf(const std::string& name) const = 0;
};

enum class OpenMode {
  kRead,       // existing file, read only
  kCreate,     // new or truncated file, read and write
  kCreateNew,  // new file only, read and write; error 80 when the name exists
};

// The files a run touches are reached only through this interface, so tests
// can put a file system with injected faults in place of the real one.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Throws IoError: 2 file not found (also anything that is not a regular
  // file, when reading), 3 path not found, 4 too many open files, 5 access
  // denied, 80 file exists (kCreateNew). Never blocks.
  virtual std::unique_ptr<FileHandle> Open(const std::string& path,
                                           OpenMode mode) = 0;
  // Open(path, kRead) for a file whose absence is an expected outcome: null
  // where Open would throw. The default asks Open; a file system that can
  // tell without an exception says so itself.
  virtual std::unique_ptr<FileHandle> OpenIfPresent(const std::string& path);
  virtual void Remove(const std::string& path) = 0;
  // Gives the file from the name to; an existing file named to is replaced
  // in one step, so that every reader sees either the old or the new file.
  // Throws IoError with the same numbers as Open.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Whether a new file may take the place of path: not when path is a
  // directory, nor when it is a file this program may not write (creating
  // it would be refused). File systems without either keep the default.
  virtual bool MayReplace(const std::string& /*path*/) { return true; }
  // path with its file name spelled as its folder lists it, where the system
  // opens a name in any case (or by its short name); path itself where names
  // are found only as spelled, or when there is no such file.
  virtual std::string SpelledOnDisk(const std::string& path) { return path; }
  // Names of the entries of a directory ("" is the current one); empty when
  // it cannot be listed.
  virtual std::vector<std::string> ListDirectory(const std::string& dir) = 0;
  // Shows visit each entry name of a directory, in no particular order;
  // nothing when it cannot be listed. Cheaper than ListDirectory where a
  // file system can skip the sorting. The default walks ListDirectory.
  virtual void VisitDirectory(
      const std::string& dir,
      const std::function<void(std::string_view)>& visit);
  // Gives the file from the second name to (a hard link); throws IoError,
  // 2 when there is no such file, 5 where the file system has no links.
  virtual void Link(const std::string& from, const std::string& to);
  // The folder dir ("" the current one). This default reaches its entries
  // through this file system by their whole paths.
  virtual std::unique_ptr<Folder> OpenFolder(const std::string& dir);
};

// The operating system's files.
FileSystem& RealFileSystem();

}  // namespace vortan
