// VORTANW: the desktop program. Its File > Open command converts a capture
// chosen in the file-open dialog; the progress appears in a console window.

#include <cstdlib>
#include <fstream>
#include <memory>

#include "convert/convert_capture.h"
#include "framework/run_application.h"
#include "frontends/common/program_start.h"
#include "io/listings_taken_once.h"
#include "vortanw_application.h"

int main(int argc, char** argv) {
  if (!vortan::StartProgram()) return 1;
  // VORTANW_CONSOLE_LOG names a file that receives a copy of everything the
  // console window shows.
  std::unique_ptr<std::ofstream> mirror;
  if (const char* log = std::getenv("VORTANW_CONSOLE_LOG"); log && *log) {
    mirror = std::make_unique<std::ofstream>(log, std::ios::binary);
  }

  vortan::vortanw::VortanApplication app(
      [](const std::string& baseName, vortan::ProgressConsole& console) {
        // One listing of the folder for all of a conversion's libraries
        // looked for in any case; the next conversion lists it anew.
        vortan::ListingsTakenOnce files(vortan::RealFileSystem());
        return vortan::ConvertCapture({.baseName = baseName}, console, files);
      },
      mirror.get());
  return vortan::framework::RunApplication(app, argc, argv);
}
