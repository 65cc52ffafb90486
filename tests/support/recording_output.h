#pragma once

#include <string>

#include "output/run_output.h"
#include "tests/support/in_memory_file_system.h"

namespace vortan::test {

// A run's output for testing a stage on its own: it keeps the SLG block and
// the MTrk chunk of every track handed to it, joined in the order the
// tracks arrive. Its results are started (so a conductor track may come
// at any time) and never committed.
class RecordingOutput {
 public:
  RecordingOutput();

  RunOutput& output() { return output_; }
  const std::string& text() const { return *text_; }
  const std::string& midi() const { return *midi_; }

 private:
  std::shared_ptr<std::string> text_ = std::make_shared<std::string>();
  std::shared_ptr<std::string> midi_ = std::make_shared<std::string>();
  InMemoryFileSystem fs_;
  RunOutput output_;
};

}  // namespace vortan::test
