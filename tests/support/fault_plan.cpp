/*
 * Turns the record of a clean run into a list of single faults, each meant for a rerun of its own.
 * PlanFaults walks the record in order, and the helpers classify an operation by its neighbours or
 * predecessors on the same path. InjectInto then arms a file system with one planned fault. A
 * fault is addressed by operation kind and occurrence, so the rerun has to repeat the recorded
 * operations up to that point for it to strike the recorded place.
 */
#include "tests/support/fault_plan.h"

namespace vortan::test {
namespace {

// Each number becomes a plan entry of its own, so an open yields two faults, one with 2 and one
// with 5.
std::vector<int> NumbersFor(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return {2, 5};
    case FileOperation::kCreate:
      return {3, 5};
    case FileOperation::kRead:
      return {100};
    case FileOperation::kWrite:
      return {101};
    case FileOperation::kSeek:
      return {100};
    case FileOperation::kSize:
      return {100};
    case FileOperation::kClose:
      return {101};
    case FileOperation::kRemove:
    case FileOperation::kRename:
      return {5};
    case FileOperation::kLink:
      return {5};
  }
  return {};
}

// The operation on the same file just before or after record i.
const FileOperationRecord* Neighbour(
    const std::vector<FileOperationRecord>& run, size_t i, int step) {
  // The index is signed so that stepping back from record 0 gives -1 and ends the loop; an
  // unsigned one would wrap around.
  for (long j = static_cast<long>(i) + step;
       j >= 0 && j < static_cast<long>(run.size()); j += step)
    if (run[j].path == run[i].path) return &run[j];
  return nullptr;
}

// Open, close on one path marks both as probes; open, size, close marks neither. Operations on
// other paths in between do not matter.
bool IsProbe(const std::vector<FileOperationRecord>& run, size_t i) {
  const FileOperationRecord& record = run[i];
  // The copy of a result kept only to be put back: without it the run goes
  // on as before.
  if (record.operation == FileOperation::kLink) return true;
  if (record.operation == FileOperation::kOpen) {
    const FileOperationRecord* next = Neighbour(run, i, 1);
    return next && next->operation == FileOperation::kClose;
  }
  if (record.operation == FileOperation::kClose) {
    const FileOperationRecord* before = Neighbour(run, i, -1);
    return before && before->operation == FileOperation::kOpen;
  }
  return false;
}

bool IsFirstRead(const std::vector<FileOperationRecord>& run, size_t i) {
  for (size_t j = 0; j < i; ++j)
    if (run[j].path == run[i].path && run[j].operation == FileOperation::kRead)
      return false;
  return run[i].operation == FileOperation::kRead;
}

}  // namespace

void PlannedFault::InjectInto(FaultInjectingFileSystem& fs) const {
  if (endFile) {
    fs.EndFileAt(at.occurrence);
  } else {
    fs.FailAt(at.operation, at.occurrence, number);
  }
}

std::string PlannedFault::Describe() const {
  std::string what =
      endFile ? "end of file" : "error " + std::to_string(number);
  return what + " at " + FileOperationName(at.operation) + " #" +
         std::to_string(at.occurrence) + " (" + at.path + ")";
}

std::vector<PlannedFault> PlanFaults(
    const std::vector<FileOperationRecord>& cleanRun) {
  std::vector<PlannedFault> plan;
  for (size_t i = 0; i < cleanRun.size(); ++i) {
    PlannedFault fault;
    fault.at = cleanRun[i];
    fault.probe = IsProbe(cleanRun, i);
    fault.firstReadOf = IsFirstRead(cleanRun, i);
    for (int number : NumbersFor(fault.at.operation)) {
      fault.number = number;
      plan.push_back(fault);
    }
    // A read gets a second fault after its error 100. The flags are set only now because the entry
    // pushed above is a copy that must keep endFile false.
    if (fault.at.operation == FileOperation::kRead) {
      fault.endFile = true;
      fault.number = 100;
      fault.atEnd = fault.at.bytes == 0;
      plan.push_back(fault);
    }
  }
  return plan;
}

}  // namespace vortan::test
