/*
 * Wraps another file system, records the operations made through it and can make a chosen one fail
 * or a chosen read hit the end of the file. The wrapper and the handles it opens share one State
 * through a shared_ptr, so occurrences are counted across files and the state lives as long as any
 * handle. An operation is recorded first, then either struck or passed to the wrapped system. Arm
 * a fault with FailAt or EndFileAt before the operation it should hit; MayReplace and
 * ListDirectory are neither counted nor struck.
 */
#include "tests/support/fault_injecting_file_system.h"

#include <array>

#include "io/vortan_error.h"

namespace vortan::test {

const char* FileOperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return "open";
    case FileOperation::kCreate:
      return "create";
    case FileOperation::kRead:
      return "read";
    case FileOperation::kWrite:
      return "write";
    case FileOperation::kSeek:
      return "seek";
    case FileOperation::kSize:
      return "size";
    case FileOperation::kClose:
      return "close";
    case FileOperation::kRemove:
      return "remove";
    case FileOperation::kRename:
      return "rename";
    case FileOperation::kLink:
      return "link";
  }
  return "?";
}

namespace {

// Sizes the counts array, which is indexed by the FileOperation value, so it must stay above the
// largest one when an operation is added.
constexpr int kOperationKinds = 10;

// What the operating system's layer says when the operation fails.
const char* FailureText(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return "cannot open";
    case FileOperation::kCreate:
      return "cannot create";
    case FileOperation::kRead:
      return "cannot read";
    case FileOperation::kWrite:
      return "cannot write";
    case FileOperation::kSeek:
      return "cannot seek in";
    case FileOperation::kSize:
      return "cannot read the size of";
    case FileOperation::kClose:
      return "cannot close";
    case FileOperation::kRemove:
      return "cannot delete";
    case FileOperation::kRename:
      return "cannot rename";
    case FileOperation::kLink:
      return "cannot link";
  }
  return "cannot use";
}

}  // namespace

// The counters, the log and the one armed fault, shared by the wrapper and its open files.
struct FaultInjectingFileSystem::State {
  enum class Effect { kNone, kThrow, kEndFile };

  std::array<int, kOperationKinds> counts{};
  std::vector<FileOperationRecord> records;
  Effect effect = Effect::kNone;
  FileOperation faultOperation = FileOperation::kOpen;
  int faultOccurrence = 0;
  int faultNumber = 0;
  std::optional<FileOperationRecord> struck;

  // Records the operation; returns the effect it must have.
  Effect Count(FileOperation operation, const std::string& path) {
    // Occurrences start at 1 and run per kind of operation, not per path: after a write to one
    // file, the first write to another is occurrence 2.
    int occurrence = ++counts[static_cast<int>(operation)];
    records.push_back({operation, path, occurrence});
    // The occurrence must match exactly, so the fault strikes once and later operations of that
    // kind go through.
    if (effect == Effect::kNone || operation != faultOperation ||
        occurrence != faultOccurrence)
      return Effect::kNone;
    // This copy is taken before Read or Write fills in the byte count of the log entry.
    struck = records.back();
    return effect;
  }

  // Records the operation and throws when the fault strikes it.
  void Check(FileOperation operation, const std::string& path) {
    if (Count(operation, path) == Effect::kThrow)
      throw IoError(faultNumber, FailureText(operation), path);
  }
};

namespace {

using State = FaultInjectingFileSystem::State;

class FaultInjectingFile : public FileHandle {
 public:
  FaultInjectingFile(std::unique_ptr<FileHandle> inner, std::string path,
                     std::shared_ptr<State> state)
      : inner_(std::move(inner)),
        path_(std::move(path)),
        state_(std::move(state)) {}

  size_t Read(uint8_t* data, size_t size) override {
    switch (state_->Count(FileOperation::kRead, path_)) {
      case State::Effect::kThrow:
        throw IoError(state_->faultNumber, FailureText(FileOperation::kRead),
                      path_);
      case State::Effect::kEndFile:
        // Stays set, so later reads through this handle also deliver 0 bytes although the fault
        // matches one occurrence; other handles keep reading normally.
        ended_ = true;
        break;
      case State::Effect::kNone:
        break;
    }
    size_t delivered = ended_ ? 0 : inner_->Read(data, size);
    // The entry added by Count gets its size only now, because a read may deliver less than was
    // asked for.
    state_->records.back().bytes = delivered;
    return delivered;
  }

  void Write(const uint8_t* data, size_t size) override {
    state_->Check(FileOperation::kWrite, path_);
    // Logs the requested size; a struck write has already thrown and gets none.
    state_->records.back().bytes = size;
    inner_->Write(data, size);
  }

  void Seek(int64_t position) override {
    state_->Check(FileOperation::kSeek, path_);
    inner_->Seek(position);
  }

  int64_t Size() override {
    state_->Check(FileOperation::kSize, path_);
    return inner_->Size();
  }

  void Close() override {
    // A failed close still releases the file, as the system's does.
    bool fails =
        state_->Count(FileOperation::kClose, path_) == State::Effect::kThrow;
    inner_->Close();
    if (fails)
      throw IoError(state_->faultNumber, FailureText(FileOperation::kClose),
                    path_);
  }

 private:
  std::unique_ptr<FileHandle> inner_;
  std::string path_;
  std::shared_ptr<State> state_;
  bool ended_ = false;
};

}  // namespace

FaultInjectingFileSystem::FaultInjectingFileSystem(FileSystem& inner)
    : inner_(inner), state_(std::make_shared<State>()) {}

FaultInjectingFileSystem::~FaultInjectingFileSystem() = default;

// Replaces any fault armed before. The counts are kept, so occurrence is measured from
// construction or the last Reset: after three opens, the next one is occurrence 4.
void FaultInjectingFileSystem::FailAt(FileOperation operation, int occurrence,
                                      int errorNumber) {
  state_->effect = State::Effect::kThrow;
  state_->faultOperation = operation;
  state_->faultOccurrence = occurrence;
  state_->faultNumber = errorNumber;
  state_->struck.reset();
}

// Needs no error number, since this effect shortens a read instead of throwing.
void FaultInjectingFileSystem::EndFileAt(int readOccurrence) {
  state_->effect = State::Effect::kEndFile;
  state_->faultOperation = FileOperation::kRead;
  state_->faultOccurrence = readOccurrence;
  state_->struck.reset();
}

// Clears the log, counts and fault for a new run, but a handle whose file was already ended stays
// ended.
void FaultInjectingFileSystem::Reset() {
  state_->counts.fill(0);
  state_->records.clear();
  state_->effect = State::Effect::kNone;
  state_->struck.reset();
}

// Refers to the live log: later operations add to it and Reset empties it, so copy it to keep a
// run's records.
const std::vector<FileOperationRecord>& FaultInjectingFileSystem::operations()
    const {
  return state_->records;
}

std::optional<FileOperationRecord> FaultInjectingFileSystem::faultStruck()
    const {
  return state_->struck;
}

std::unique_ptr<FileHandle> FaultInjectingFileSystem::Open(
    const std::string& path, OpenMode mode) {
  // Modes other than kRead count as a create. The check comes first, so a struck call never
  // reaches the wrapped system and creates nothing there.
  state_->Check(
      mode == OpenMode::kRead ? FileOperation::kOpen : FileOperation::kCreate,
      path);
  return std::make_unique<FaultInjectingFile>(inner_.Open(path, mode), path,
                                              state_);
}

void FaultInjectingFileSystem::Remove(const std::string& path) {
  state_->Check(FileOperation::kRemove, path);
  inner_.Remove(path);
}

void FaultInjectingFileSystem::Rename(const std::string& from,
                                      const std::string& to) {
  // The log and the error carry the source path; the target is not recorded.
  state_->Check(FileOperation::kRename, from);
  inner_.Rename(from, to);
}

void FaultInjectingFileSystem::Link(const std::string& from,
                                    const std::string& to) {
  state_->Check(FileOperation::kLink, from);
  inner_.Link(from, to);
}

bool FaultInjectingFileSystem::MayReplace(const std::string& path) {
  return inner_.MayReplace(path);
}

std::vector<std::string> FaultInjectingFileSystem::ListDirectory(
    const std::string& dir) {
  return inner_.ListDirectory(dir);
}

}  // namespace vortan::test
