// vortan BASE: converts the song capture BASE.EX into BASE.MID and BASE.SLG.
//
// Exit status: 0 converted, 2 capture not found, 1 not a song capture or
// another fatal condition, otherwise the number of the failed file
// operation (100 short read, 101 failed write, 3/4/5 cannot create).

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "convert/convert_capture.h"
#include "frontends/dos/stdio_console.h"
#include "io/vortan_error.h"

namespace {

int ExitStatus(vortan::ConversionResult result) {
  switch (result) {
    case vortan::ConversionResult::kConverted:
      return 0;
    case vortan::ConversionResult::kCaptureNotFound:
      return 2;
    case vortan::ConversionResult::kNotSongCapture:
      return 1;
  }
  return 1;
}

// The error number as exit status; numbers a status cannot carry become 1.
int ExitStatus(const vortan::VortanError& error) {
  int number = error.number();
  return number >= 1 && number <= 255 ? number : 1;
}

// The report as one line on standard error, even when a file name in it
// holds a line break.
int Fail(std::string line, int status) {
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "%s\n", line.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe on standard output is then a write failure, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  vortan::StdioConsole console(stdout, stderr);
  try {
    std::string baseName = argc > 1 ? argv[1] : "";
    return ExitStatus(vortan::ConvertCapture({.baseName = baseName}, console));
  } catch (const vortan::VortanError& error) {
    return Fail(error.what(), ExitStatus(error));
  } catch (const std::bad_alloc&) {
    return Fail("vortan: out of memory", 1);
  } catch (const std::exception& error) {
    return Fail(std::string("vortan: ") + error.what(), 1);
  } catch (...) {
    return Fail("vortan: unexpected failure", 1);
  }
}
