#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "frontends/cli/cli_console.h"

namespace vortan {

// The processors this process may run on; at least 1.
int AvailableCores();

// Does work(i, console) for each item i below count, up to jobs of them
// side by side, and returns what each returned. What an item prints is
// kept and shown on console in item order, as soon as it and every item
// before it are done, so that the output is that of doing them one after
// another. With jobs 1 (or a single item) they are done one after another
// on this thread. An interrupt signal starts no further item; the items
// under way finish and are shown, and then the signal ends the program.
std::vector<bool> DoInOrder(
    size_t count, int jobs, CliConsole& console,
    const std::function<bool(size_t item, CliConsole& console)>& work);

}  // namespace vortan
