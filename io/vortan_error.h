#pragma once

#include <stdexcept>
#include <string>

namespace vortan {

// Error numbers of the run: the system's numbers for files that cannot be
// opened or created, and the two of the run-time input/output checking.
enum ErrorNumber : int {
  kGeneralFailure = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kFileExists = 80,
  kReadFailure = 100,
  kWriteFailure = 101,
};

// A fatal failure of a run. The front ends report what() and exit with
// number() as status; the core never ends the process itself.
class VortanError : public std::runtime_error {
 public:
  VortanError(int number, const std::string& message)
      : std::runtime_error(message), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// A failed file operation, e.g. "Error 100: unexpected end of file reading
// song.$SG".
class IoError : public VortanError {
 public:
  IoError(int number, const std::string& operation, const std::string& file)
      : VortanError(number, "Error " + std::to_string(number) + ": " +
                                operation + " " + file),
        operation_(operation),
        file_(file) {}
  const std::string& operation() const { return operation_; }
  const std::string& file() const { return file_; }

 private:
  std::string operation_;
  std::string file_;
};

}  // namespace vortan
