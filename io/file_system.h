#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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
  // Makes the written bytes durable where the file system can (101 when it
  // cannot store them); does nothing where there is no such step.
  virtual void Sync() {}
  // Starts writing the bytes written so far to the disk without waiting
  // for them, where the file system can, so that a later Sync() has less
  // to wait for. Only a hint: it never fails (Sync() reports what fails).
  virtual void StartWriteback() {}
  virtual void Close() = 0;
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
  virtual void Remove(const std::string& path) = 0;
  // Gives the file from the name to; an existing file named to is replaced
  // in one step, so that every reader sees either the old or the new file.
  // Throws IoError with the same numbers as Open.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Whether a new file may take the place of path: not when path is a
  // directory, nor when it is a file this program may not write (creating
  // it would be refused). File systems without either keep the default.
  virtual bool MayReplace(const std::string& /*path*/) { return true; }
  // Names of the entries of a directory ("" is the current one); empty when
  // it cannot be listed.
  virtual std::vector<std::string> ListDirectory(const std::string& dir) = 0;
};

// The operating system's files.
FileSystem& RealFileSystem();

}  // namespace vortan
