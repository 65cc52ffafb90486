/*
 * Declares the clean command and runs it over the folders named, or the current one. RunClean
 * passes each folder to CleanFolder, which lists it, picks out the names of staged temporaries and
 * removes them, or only prints them in a dry run. A failure is reported where it happens and turns
 * the exit status to 1, while the remaining files and folders are still tried.
 */
#include <memory>
#include <string>
#include <vector>

#include "frontends/cli/commands.h"
#include "io/file_system.h"
#include "io/staged_file.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

struct CleanOptions {
  std::vector<std::string> folders;  // "" is the current one
  bool dryRun = false;
};

// Takes away the temporaries that runs killed outright left in folder:
// only names a run gives its temporaries, and only those no running
// program holds open. False when one could not be removed.
bool CleanFolder(const std::string& folder, const CleanOptions& options,
                 CliConsole& console, FileSystem& fs) {
  try {
    std::unique_ptr<Folder> open = fs.OpenFolder(folder);
    bool allDone = true;
    int found = 0;
    for (const std::string& name : open->List()) {
      if (!IsStagedTemporaryName(name)) continue;
      ++found;
      const std::string path = open->PathOf(name);
      // A dry run stops short of the in-use test, so it can list a file that a real run would
      // keep.
      if (options.dryRun) {
        console.Result("would remove " + path);
        continue;
      }
      // Caught per file, so that one failure does not end the loop; the outer catch is for a
      // folder that cannot be opened or listed.
      try {
        // A file still in use is no failure: it gets a warning and allDone stays as it was.
        if (open->RemoveUnlessInUse(name)) {
          console.Result("removed " + path);
        } else {
          console.Warn(path + ": warning: in use by a running program, kept");
        }
      } catch (const VortanError& error) {
        console.Error(path + ": " + error.what());
        allDone = false;
      }
    }
    if (found == 0)
      console.Result((folder.empty() ? "." : folder) +
                     ": no temporaries left by earlier runs");
    return allDone;
  } catch (const VortanError& error) {
    console.Error(folder + ": " + error.what());
    return false;
  }
}

int RunClean(const CleanOptions& options, CliConsole& console, FileSystem& fs) {
  std::vector<std::string> folders = options.folders;
  if (folders.empty()) folders.push_back("");
  return TryEvery(folders, [&](const std::string& folder) {
    return CleanFolder(folder, options, console, fs);
  });
}

}  // namespace

Command AddCleanCommand(CLI::App& app) {
  // Shared with the returned closure, because parsing fills the options and the run reads them
  // after this function has returned.
  auto options = std::make_shared<CleanOptions>();
  CLI::App* command = app.add_subcommand(
      "clean",
      "Remove the temporaries (.NAME.<16 hex digits>.tmp) that conversions "
      "stopped outright (killed, a crash of the machine) left in DIR");
  command
      ->add_option("DIR", options->folders,
                   "Folder to clean (the current one when none is given)")
      ->type_name("");
  command->add_flag("-n,--dry-run", options->dryRun,
                    "Only list what would be removed");
  AddVerbosityFlags(*command);
  command->footer(
      "Only names a conversion gives its temporaries are touched, and only "
      "those no running conversion holds open; results, captures and "
      "libraries never.");
  return {command, [options](CliConsole& console) {
            return RunClean(*options, console, RealFileSystem());
          }};
}

}  // namespace vortan
