#pragma once

#include <string>
#include <vector>

namespace vortan {

// vort render and vort play run in a program of their own, vort-listen, the
// only one that loads the synthesiser and the sixty-odd libraries it pulls
// in: vort hands those commands over to it, so that its other commands
// start without loading them.

// Whether vort's command word (args[1], help words turned into --help)
// names a command that vort-listen runs.
bool IsListeningCommand(const std::vector<std::string>& args);

// Runs vort-listen in place of this process with the command line typed:
// beside vort in a build folder, else where it is installed. Returns only
// when it cannot be started, with the exit status, after saying why.
int HandOverToListening(const std::vector<std::string>& typed);

}  // namespace vortan
