#include "io/staged_file.h"

#include <unistd.h>

#include <atomic>
#include <utility>

#include "io/interrupt_cleanup.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

// Tries this many names before giving up on a folder full of leftovers.
constexpr int kNameAttempts = 100;
// Keeps the temporary's name within the usual 255-byte limit.
constexpr size_t kMaxNamePart = 200;

std::atomic<unsigned> temporaryCounter{0};

// Where a file name starts after its folder: on Windows after "\", "/" or
// the ":" of a drive letter too.
#ifdef _WIN32
constexpr const char* kFolderSeparators = "\\/:";
#else
constexpr const char* kFolderSeparators = "/";
#endif

std::string TemporaryPath(const std::string& finalPath) {
  size_t slash = finalPath.find_last_of(kFolderSeparators);
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string name = finalPath.substr(nameStart, kMaxNamePart);
  return finalPath.substr(0, nameStart) + "." + name + "." +
         std::to_string(::getpid()) + "-" +
         std::to_string(temporaryCounter.fetch_add(1)) + ".tmp";
}

// Runs a file operation; its failure names the file as name.
template <typename Operation>
auto NamingFailures(const std::string& name, Operation operation) {
  try {
    return operation();
  } catch (const IoError& error) {
    throw IoError(error.number(), error.operation(), name);
  }
}

// The temporary's handle, whose failures name the final path: the user
// knows the result, not the temporary.
class ResultHandle : public FileHandle {
 public:
  ResultHandle(std::unique_ptr<FileHandle> inner, std::string finalPath)
      : inner_(std::move(inner)), finalPath_(std::move(finalPath)) {}

  size_t Read(uint8_t* data, size_t size) override {
    return NamingFailures(finalPath_, [&] { return inner_->Read(data, size); });
  }
  void Write(const uint8_t* data, size_t size) override {
    NamingFailures(finalPath_, [&] { inner_->Write(data, size); });
  }
  void Seek(int64_t position) override {
    NamingFailures(finalPath_, [&] { inner_->Seek(position); });
  }
  int64_t Size() override {
    return NamingFailures(finalPath_, [&] { return inner_->Size(); });
  }
  void Sync() override {
    NamingFailures(finalPath_, [&] { inner_->Sync(); });
  }
  void StartWriteback() override { inner_->StartWriteback(); }
  void Close() override {
    NamingFailures(finalPath_, [&] { inner_->Close(); });
  }

 private:
  std::unique_ptr<FileHandle> inner_;
  std::string finalPath_;
};

// Creates a new temporary for finalPath, registered with the interrupt
// cleanup before it exists so that no signal can leave it behind.
BinaryFile CreateTemporary(FileSystem& fs, const std::string& finalPath,
                           std::string& temporaryPath, int& cleanupSlot) {
  // Refused at once, as creating the file in place would be: a rename over
  // a directory could only fail at the very end, and one over a file the
  // user keeps read-only would replace it.
  if (!fs.MayReplace(finalPath))
    throw IoError(kAccessDenied, "cannot create", finalPath);
  for (int attempt = 1;; ++attempt) {
    temporaryPath = TemporaryPath(finalPath);
    cleanupSlot = RegisterTemporary(temporaryPath);
    if (cleanupSlot < 0)
      throw IoError(kTooManyOpenFiles, "cannot create", finalPath);
    try {
      auto handle = std::make_unique<ResultHandle>(
          fs.Open(temporaryPath, OpenMode::kCreateNew), finalPath);
      return BinaryFile::Adopt(std::move(handle), finalPath);
    } catch (const IoError& error) {
      UnregisterTemporary(cleanupSlot);
      cleanupSlot = -1;
      if (error.number() != kFileExists || attempt == kNameAttempts)
        throw IoError(error.number(), "cannot create", finalPath);
    }
  }
}

}  // namespace

StagedFile::StagedFile(FileSystem& fs, std::string finalPath)
    : fs_(&fs),
      finalPath_(std::move(finalPath)),
      file_(CreateTemporary(fs, finalPath_, temporaryPath_, cleanupSlot_)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fs_(other.fs_),
      finalPath_(std::move(other.finalPath_)),
      temporaryPath_(std::move(other.temporaryPath_)),
      cleanupSlot_(std::exchange(other.cleanupSlot_, -1)),
      file_(std::move(other.file_)),
      committed_(std::exchange(other.committed_, true)) {}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() noexcept {
  if (committed_) return;
  try {
    file_.Close();
  } catch (const VortanError&) {
  }
  try {
    fs_->Remove(temporaryPath_);
  } catch (const VortanError&) {
    // Nothing more can be done; the interrupt cleanup forgets it too.
  }
  UnregisterTemporary(cleanupSlot_);
  cleanupSlot_ = -1;
}

void StagedFile::Finish() {
  if (!file_.IsOpen()) return;
  file_.Sync();
  file_.Close();
}

void StagedFile::Publish() {
  if (committed_) return;
  Finish();
  try {
    fs_->Rename(temporaryPath_, finalPath_);
  } catch (const IoError& error) {
    throw IoError(error.number(), "cannot create", finalPath_);
  }
  committed_ = true;
  UnregisterTemporary(cleanupSlot_);
  cleanupSlot_ = -1;
}

void StagedFile::Commit() {
  Finish();
  Publish();
}

void CommitAll(const std::vector<StagedFile*>& files) {
  // The disk writes every result at once; each Finish() then waits only for
  // what is left of its own.
  for (StagedFile* file : files) {
    if (!file->file().IsOpen()) continue;
    file->file().Flush();
    file->StartWriteback();
  }
  for (StagedFile* file : files) file->Finish();
  InterruptsHeld held;
  for (StagedFile* file : files) file->Publish();
}

}  // namespace vortan
