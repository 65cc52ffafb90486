#pragma once

#include <string>

#include "fuzz_inputs.h"
#include "tests/support/in_memory_file_system.h"

namespace vortan::fuzz {

// Where the fuzz targets put the files of a run in their file system.
inline const std::string kBaseName = "work/song";
inline const std::string kCaptureName = kBaseName + ".EX";
inline const std::string kLibraryDirectory = "lib";

// Converts kCaptureName in fs and aborts, which the fuzzer reports as a
// finding, when the run breaks a rule that every run must keep (see
// ConversionProblems) or throws anything but a numbered error.
void ConvertAndCheck(test::InMemoryFileSystem& fs);
// The same with the files of an input: the capture at kCaptureName, the
// libraries in kLibraryDirectory.
void ConvertAndCheck(const InputFiles& files);

// Aborts with the problems on standard error unless there are none.
void AbortOnProblems(const std::vector<std::string>& problems);

}  // namespace vortan::fuzz
