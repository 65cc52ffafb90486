#pragma once

namespace vortan {

// Reopens each of the standard streams (descriptors 0, 1 and 2) that is
// closed on /dev/null, so that no file the program opens later can take
// its number and receive its output. False when /dev/null cannot be
// opened.
bool ReopenClosedStandardStreams();

// What every program of the system does first, before it opens any file:
// reopens closed standard streams, makes a closed pipe on an output a write
// failure instead of a signal, and installs the interrupt cleanup that
// removes unfinished results on SIGINT, SIGTERM and SIGHUP. False when the
// program cannot run safely (the standard streams cannot be reopened); it
// should then end with status 1.
bool StartProgram();

}  // namespace vortan
