#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace vortan {

// The folder -o names for a run's results, made when the first result is
// about to be written and removed again at the end of the run when vort
// made it and nothing landed in it.
class OutputFolder {
 public:
  // "" is no folder: the results go beside each capture.
  explicit OutputFolder(const std::string& folder);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // The folder to write into ("" for none): the one named, its missing
  // part without the "name/.." detours ("a/b/../../c/../d" is "d" when "a"
  // does not exist), so that no folder is made but the one named.
  const std::string& path() const { return path_; }
  // Makes the folder and the missing folders above it, once (files
  // converted side by side may ask at the same time). Throws
  // IoError (3 path not found, 5 access denied) when it cannot, having
  // made nothing.
  void Make();

 private:
  void RemoveUnused() noexcept;

  std::string named_;
  std::string path_;
  std::vector<std::string> made_;  // outermost first
  bool ready_ = false;
  std::mutex making_;
};

// Makes the folder and every missing folder on its path, for good, for
// results whose paths are made from the folder as given. Throws IoError
// (3 path not found, 5 access denied) when it cannot.
void MakeFolder(const std::string& folder);

}  // namespace vortan
