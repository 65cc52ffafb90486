#pragma once

#include <csignal>
#include <cstddef>
#include <string>

namespace vortan {

// Temporaries that a run interrupted by SIGINT, SIGTERM or SIGHUP must not
// leave behind. A signal handler may neither allocate nor lock, so their
// names live in a fixed table of kMaxTemporaries slots that the handler only
// reads. A name is stored either relative to the open folder that holds it
// (its descriptor), so the depth of the folder's path does not matter, or
// as an absolute path; either way a later change of the current directory
// does not matter.
inline constexpr int kMaxTemporaries = 32;
inline constexpr size_t kMaxTemporaryPathLength = 4096;  // with the NUL

// Enters path in the table and returns its slot; -1 when every slot is
// taken or the path is longer than the slots hold. Callers that rely on
// the cleanup must treat -1 as a failure.
int RegisterTemporary(const std::string& path);
// The same for the entry name of the open folder folderDescriptor, which
// must stay open until the slot is freed.
int RegisterTemporary(int folderDescriptor, const std::string& name);
// Frees a slot returned by RegisterTemporary; -1 is ignored.
void UnregisterTemporary(int slot);

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove every
// registered temporary and then end the program by the same signal with
// its default action, so the exit status still shows the signal. A signal
// that was ignored when the program started stays ignored. Call once at
// program start. On Windows the same happens for Ctrl+C, Ctrl+Break and the
// closing of the console window, which the system reports to a handler
// thread of its own; the program then ends as the system ends it.
void InstallInterruptCleanup();

// Holds SIGINT, SIGTERM and SIGHUP back while it lives; one that arrives
// meanwhile is delivered when it goes. Lets a group of renames land all or
// none.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
#ifndef _WIN32
  sigset_t previous_;
#endif
};

}  // namespace vortan
