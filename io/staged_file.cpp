#include "io/staged_file.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/random.h>
#endif

#include <chrono>
#include <cstdint>
#include <random>
#include <utility>

#include "io/interrupt_cleanup.h"
#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

// Fresh names tried before giving up: with 64 random bits a second clash
// means the folder refuses every new name, not bad luck.
constexpr int kNameAttempts = 16;
// Keeps the temporary's name within the usual 255-byte limit.
constexpr size_t kMaxNamePart = 200;
constexpr size_t kRandomDigits = 16;

// 64 bits of the system's entropy; false where it gives none.
bool SystemEntropy(uint64_t& bits) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // Straight from the kernel: std::random_device first asks the processor
  // which sources it has, and a virtual machine answers that slowly, at
  // every start of a program.
  return getrandom(&bits, sizeof bits, GRND_NONBLOCK) ==
         static_cast<ssize_t>(sizeof bits);
#else
  try {
    std::random_device device;
    bits = (uint64_t{device()} << 32) ^ device();
    return true;
  } catch (const std::exception&) {
    return false;
  }
#endif
}

uint64_t RandomBits() {
  // Seeded once per thread from the system's entropy; where that fails,
  // from the clock and the thread's own address.
  thread_local std::mt19937_64 generator = [] {
    uint64_t seed = static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t entropy = 0;
    if (SystemEntropy(entropy)) {
      seed ^= entropy;
    } else {
      int local = 0;
      seed ^= reinterpret_cast<uintptr_t>(&local);
    }
    return std::mt19937_64(seed);
  }();
  return generator();
}

std::string TemporaryName(const std::string& finalName) {
  static const char kDigits[] = "0123456789abcdef";
  std::string name;
  name.reserve(kMaxNamePart + kRandomDigits + 6);
  name += '.';
  name.append(finalName, 0, kMaxNamePart);
  name += '.';
  uint64_t bits = RandomBits();
  for (size_t i = 0; i < kRandomDigits; ++i, bits >>= 4)
    name += kDigits[bits & 0xF];
  name += ".tmp";
  return name;
}

bool AllOf(const std::string& text, size_t from, size_t to,
           const char* allowed) {
  if (from >= to) return false;
  return text.find_first_not_of(allowed, from) >= to;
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

// Runs a step of putting a result in place; its failure is one to create
// the result at finalPath.
template <typename Operation>
auto CreatingFinal(const std::string& finalPath, Operation operation) {
  try {
    return operation();
  } catch (const IoError& error) {
    throw IoError(error.number(), "cannot create", finalPath);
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
  void Close() override {
    NamingFailures(finalPath_, [&] { inner_->Close(); });
  }

 private:
  std::unique_ptr<FileHandle> inner_;
  std::string finalPath_;
};

int RegisterWithCleanup(const Folder& folder, const std::string& name) {
  if (folder.descriptor() >= 0)
    return RegisterTemporary(folder.descriptor(), name);
  return RegisterTemporary(folder.PathOf(name));
}

// Refused at once, as creating the file in place would be: a rename over
// a directory could only fail at the very end, and one over a file the
// user keeps read-only would replace it. True when the name is free.
bool NameIsFree(Folder& folder, const std::string& finalPath,
                const std::string& finalName) {
  Occupant occupant = folder.Examine(finalName);
  if (occupant == Occupant::kKept)
    throw IoError(kAccessDenied, "cannot create", finalPath);
  return occupant == Occupant::kNothing;
}

// Creates a new temporary for the final file, registered with the
// interrupt cleanup before it exists so that no signal can leave it behind.
// Where the final name is free the folder may make it unnamed (unnamed is
// then its handle); the name chosen for it and its slot serve if it has to
// take a name after all.
BinaryFile CreateTemporary(Folder& folder, const std::string& finalPath,
                           const std::string& finalName,
                           std::string& temporaryName, int& cleanupSlot,
                           FileHandle*& unnamed, bool& named) {
  const bool free = NameIsFree(folder, finalPath, finalName);
  for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
    temporaryName = TemporaryName(finalName);
    cleanupSlot = RegisterWithCleanup(folder, temporaryName);
    if (cleanupSlot < 0)
      throw IoError(kTooManyOpenFiles, "cannot create", finalPath);
    if (free && attempt == 1) {
      if (std::unique_ptr<FileHandle> file = folder.CreateUnnamed()) {
        unnamed = file.get();
        return BinaryFile::Adopt(
            std::make_unique<ResultHandle>(std::move(file), finalPath),
            finalPath);
      }
    }
    try {
      auto handle = std::make_unique<ResultHandle>(
          folder.CreateNew(temporaryName, free ? "" : finalName), finalPath);
      named = true;
      return BinaryFile::Adopt(std::move(handle), finalPath);
    } catch (const IoError& error) {
      UnregisterTemporary(cleanupSlot);
      cleanupSlot = -1;
      if (error.number() != kFileExists)
        throw IoError(error.number(), "cannot create", finalPath);
    }
  }
  // Not the number of the clash itself, which the programs do not report.
  throw IoError(kAccessDenied, "cannot create", finalPath);
}

}  // namespace

std::shared_ptr<Folder> OpenResultFolder(FileSystem& fs,
                                         const std::string& finalPath) {
  return NamingFailures(finalPath,
                        [&] { return fs.OpenFolder(DirectoryOf(finalPath)); });
}

StagedFile::StagedFile(FileSystem& fs, const std::string& finalPath)
    : StagedFile(OpenResultFolder(fs, finalPath), finalPath) {}

StagedFile::StagedFile(std::shared_ptr<Folder> folder, std::string finalPath)
    : folder_(std::move(folder)),
      finalPath_(std::move(finalPath)),
      finalName_(FileNameOf(finalPath_)),
      file_(CreateTemporary(*folder_, finalPath_, finalName_, temporaryName_,
                            cleanupSlot_, unnamed_, named_)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      finalPath_(std::move(other.finalPath_)),
      finalName_(std::move(other.finalName_)),
      temporaryName_(std::move(other.temporaryName_)),
      cleanupSlot_(std::exchange(other.cleanupSlot_, -1)),
      unnamed_(std::exchange(other.unnamed_, nullptr)),
      named_(std::exchange(other.named_, false)),
      file_(std::move(other.file_)),
      committed_(std::exchange(other.committed_, true)),
      earlier_(other.earlier_),
      earlierName_(std::move(other.earlierName_)) {}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() noexcept {
  if (committed_) return;
  unnamed_ = nullptr;
  try {
    file_.Close();
  } catch (const VortanError&) {
  }
  try {
    if (named_) folder_->Remove(temporaryName_);
  } catch (const VortanError&) {
    // Nothing more can be done; the interrupt cleanup forgets it too.
  }
  UnregisterTemporary(cleanupSlot_);
  cleanupSlot_ = -1;
}

void StagedFile::Finish() {
  // Closed without a name, the temporary would be gone.
  if (unnamed_) {
    file_.Flush();
  } else if (file_.IsOpen()) {
    file_.Close();
  }
}

bool StagedFile::LinkWhereFree() {
  if (!unnamed_ || named_) return false;
  LinkResult linked = CreatingFinal(
      finalPath_, [&] { return folder_->NameUnnamed(*unnamed_, finalName_); });
  if (linked != LinkResult::kLinked) {
    // Taken since the start: replaced as any earlier file is.
    NameTemporary();
    return false;
  }
  committed_ = true;
  earlier_ = Earlier::kAbsent;
  UnregisterTemporary(cleanupSlot_);
  cleanupSlot_ = -1;
  return true;
}

void StagedFile::NameTemporary() {
  if (!unnamed_) return;
  // The slot stays with the name it holds until a fresh one is free.
  for (int attempt = 1; !named_; ++attempt) {
    LinkResult linked = CreatingFinal(finalPath_, [&] {
      return folder_->NameUnnamed(*unnamed_, temporaryName_);
    });
    if (linked == LinkResult::kLinked) {
      named_ = true;
    } else if (attempt == kNameAttempts) {
      throw IoError(kAccessDenied, "cannot create", finalPath_);
    } else {
      std::string fresh = TemporaryName(finalName_);
      int slot = RegisterWithCleanup(*folder_, fresh);
      if (slot < 0)
        throw IoError(kTooManyOpenFiles, "cannot create", finalPath_);
      UnregisterTemporary(cleanupSlot_);
      cleanupSlot_ = slot;
      temporaryName_ = std::move(fresh);
    }
  }
  unnamed_ = nullptr;
  file_.Close();
}

void StagedFile::CloseLinked() {
  if (!unnamed_ || !committed_) return;
  unnamed_ = nullptr;
  file_.Close();
}

void StagedFile::Publish() {
  if (committed_) return;
  Finish();
  if (LinkWhereFree()) return;
  try {
    NameTemporary();
    folder_->Rename(temporaryName_, finalName_);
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
  try {
    CloseLinked();
  } catch (const VortanError&) {
    PutBack();
    throw;
  }
}

void StagedFile::PublishKeepingEarlier() {
  if (committed_) return;
  Finish();
  if (LinkWhereFree()) return;
  for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
    earlierName_ = TemporaryName(finalName_);
    LinkResult linked = folder_->Link(finalName_, earlierName_);
    if (linked == LinkResult::kLinked) earlier_ = Earlier::kKept;
    if (linked == LinkResult::kNoSuchFile) earlier_ = Earlier::kAbsent;
    if (linked != LinkResult::kNameTaken) break;
  }
  try {
    Publish();
  } catch (const IoError&) {
    ForgetEarlier();  // the earlier file is still in place
    throw;
  }
}

void StagedFile::PutBack() noexcept {
  try {
    if (earlier_ == Earlier::kKept) folder_->Rename(earlierName_, finalName_);
    // A result linked into a free name is taken away only while the name
    // is still its own: a racing run's result may have replaced it.
    if (earlier_ == Earlier::kAbsent && unnamed_)
      folder_->RemoveIfStill(*unnamed_, finalName_);
    else if (earlier_ == Earlier::kAbsent)
      folder_->Remove(finalName_);
  } catch (const VortanError&) {
    // The run reports its own error; this one cannot be helped.
  }
  earlier_ = Earlier::kNotKept;
  earlierName_.clear();
}

void StagedFile::ForgetEarlier() noexcept {
  if (earlier_ == Earlier::kKept) {
    try {
      folder_->Remove(earlierName_);
    } catch (const VortanError&) {
    }
  }
  earlier_ = Earlier::kNotKept;
  earlierName_.clear();
}

void CommitAll(const std::vector<StagedFile*>& files) {
  for (StagedFile* file : files) file->Finish();
  InterruptsHeld held;
  // The last one needs no copy of what it replaces: when its rename fails
  // nothing of it has landed.
  size_t landed = 0;
  try {
    for (; landed < files.size(); ++landed) {
      if (landed + 1 < files.size()) {
        files[landed]->PublishKeepingEarlier();
      } else {
        files[landed]->Publish();
      }
    }
    // Only now may the results linked unnamed be closed: until the last
    // one lands, a failure takes them away by their open handles.
    for (StagedFile* file : files) file->CloseLinked();
  } catch (const VortanError&) {
    while (landed > 0) files[--landed]->PutBack();
    throw;
  }
  for (StagedFile* file : files) file->ForgetEarlier();
}

bool IsStagedTemporaryName(const std::string& name) {
  if (name.size() < 8 || name[0] != '.' || !name.ends_with(".tmp"))
    return false;
  const size_t end = name.size() - 4;
  const size_t stamp = name.rfind('.', end - 1);
  if (stamp == std::string::npos || stamp < 2) return false;
  // Now: 16 hexadecimal digits. Before: process id, "-", counter.
  if (end - stamp - 1 == kRandomDigits &&
      AllOf(name, stamp + 1, end, "0123456789abcdef"))
    return true;
  const size_t dash = name.find('-', stamp + 1);
  return dash < end && AllOf(name, stamp + 1, dash, "0123456789") &&
         AllOf(name, dash + 1, end, "0123456789");
}

}  // namespace vortan
