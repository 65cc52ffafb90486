#include "frontends/web/page_results.h"

#include "accomp/pattern_library.h"
#include "io/path.h"

namespace vortan::web {
namespace {

using emscripten::val;

val StringArray(const std::vector<std::string>& strings) {
  val array = val::array();
  for (const std::string& text : strings) array.call<void>("push", text);
  return array;
}

val SectionNames(const std::vector<SectionKind>& sections) {
  std::vector<std::string> names;
  for (SectionKind section : sections) names.emplace_back(SectionName(section));
  return StringArray(names);
}

// The bytes of the file at path as the module's in-memory file system
// holds them: a view, not a copy, so that a long song's results are not
// copied once more on their way to the page. The file system may keep
// them in an array of another type (Int8Array): the view is of bytes.
val FileContents(const val& fs, const std::string& path) {
  val node = fs.call<val>("lookupPath", path)["node"];
  val contents = node["contents"];
  val bytes = val::global("Uint8Array");
  if (!contents.as<bool>()) return bytes.new_(0);
  return bytes.new_(contents["buffer"], contents["byteOffset"],
                    node["usedBytes"]);
}

// The files a run made, handed over as {name, bytes}, where the run wrote
// them.
val ResultFiles(const std::vector<std::string>& paths) {
  val fs = val::module_property("FS");
  val files = val::array();
  for (const std::string& path : paths) {
    val file = val::object();
    file.set("name", FileNameOf(path));
    file.set("bytes", FileContents(fs, path));
    files.call<void>("push", file);
  }
  return files;
}

}  // namespace

std::string CaptureKindName(std::optional<CaptureKind> kind) {
  if (kind == CaptureKind::kSong) return "song";
  if (kind == CaptureKind::kAllPatterns) return "patterns";
  return "";
}

val PageReport(const RunReport& report) {
  val page = val::object();
  page.set("status", report.status);
  page.set("errorNumber", report.errorNumber);
  page.set("errorText", report.errorText);
  page.set("captureKind", CaptureKindName(report.captureKind));
  page.set("missingSections", SectionNames(report.missingSections));
  page.set("summary", report.summary);
  page.set("warningLines", StringArray(report.warningLines));
  page.set("results", ResultFiles(report.results));
  page.set("progress", report.progress);
  page.set("warnings", report.warnings);
  return page;
}

}  // namespace vortan::web
