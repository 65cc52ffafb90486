// Runs a fuzz target on saved inputs, as libFuzzer would, so that the
// corpus and the regression inputs run as ordinary tests in any build:
// every file named on the command line, and every file in every directory
// named (a directory that does not exist holds nothing).
//
// With --max-seconds=S and --max-mb=M it also measures each input's time
// and the process's peak memory and fails when an input takes longer than
// S seconds or the peak exceeds M megabytes (run one input per process to
// measure each input's peak). The time is the CPU time the process spent:
// the bound is on one core's work, which a busy machine does not lengthen
// the way it lengthens the wall-clock time.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> inputs;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    for (const auto& entry : std::filesystem::directory_iterator(path))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
  } else if (std::filesystem::exists(path, error)) {
    inputs.push_back(path);
  }
  return inputs;
}

}  // namespace

long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

int main(int argc, char** argv) {
  double maxSeconds = 0;
  long maxMegabytes = 0;
  int ran = 0;
  bool overLimit = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--max-seconds=", 0) == 0) {
      maxSeconds = std::stod(arg.substr(14));
      continue;
    }
    if (arg.rfind("--max-mb=", 0) == 0) {
      maxMegabytes = std::stol(arg.substr(9));
      continue;
    }
    for (const auto& input : InputsOf(arg)) {
      std::ifstream file(input, std::ios::binary);
      std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
      std::fprintf(stderr, "Running %s (%zu bytes)\n", input.c_str(),
                   bytes.size());
      std::clock_t start = std::clock();
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      ++ran;
      if (maxSeconds > 0 || maxMegabytes > 0) {
        long peak = PeakMegabytes();
        bool over = (maxSeconds > 0 && took > maxSeconds) ||
                    (maxMegabytes > 0 && peak > maxMegabytes);
        std::printf("%s: %zu bytes, %.3f s of CPU, peak %ld MB%s\n",
                    input.filename().c_str(), bytes.size(), took, peak,
                    over ? "  OVER THE LIMIT" : "");
        overLimit = overLimit || over;
      }
    }
  }
  std::printf("%d inputs ran without a finding\n", ran);
  return overLimit ? 1 : 0;
}
