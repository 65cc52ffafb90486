#pragma once

#include <string>
#include <vector>

#include "tests/support/fault_injecting_file_system.h"

namespace vortan::test {

// One fault to inject at one operation of a clean run's record.
struct PlannedFault {
  FileOperationRecord at;
  bool endFile = false;  // the read delivers nothing instead of failing
  int number = 0;        // the error number the operation fails with
  // The operation is half of the existence check that looks a file up
  // whatever the case of its name (an open closed at once); a failure there
  // makes the lookup list the directory and find the same file. Or the link
  // that keeps a replaced result to put back, without which the run goes on.
  bool probe = false;
  // A read that delivered nothing in the clean run: ending the file there
  // changes nothing.
  bool atEnd = false;
  bool firstReadOf = false;  // the first read of its file

  void InjectInto(FaultInjectingFileSystem& fs) const;
  std::string Describe() const;
};

// The faults a failing file system can give each operation of a clean
// run: opens fail with 2 and 5, creates with 3 and 5 (path not found,
// access denied), reads with 100 or by delivering nothing, writes with 101
// (disk full), seeks and size queries with 100, closes with 101, removes,
// renames and links with 5.
std::vector<PlannedFault> PlanFaults(
    const std::vector<FileOperationRecord>& cleanRun);

}  // namespace vortan::test
