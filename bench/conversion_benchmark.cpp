// Converts generated songs with a backing track, from capture to .MID and
// .SLG on disk, and reports the time per conversion, the time per output
// event and the peak memory of one conversion.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/maximal_song.h"
#include "convert/convert_capture.h"
#include "io/file_system.h"
#include "io/progress_console.h"
#include "tests/support/temp_dir.h"

namespace vortan::bench {
namespace {

constexpr const char* kConvertOnce = "--convert-once";

// VmHWM of /proc/self/status: the most memory this process has held.
long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

class QuietConsole : public ProgressConsole {
 public:
  void Write(std::string_view) override {}
  void Warn(std::string_view line) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
};

// A generated song written into a directory of its own.
class SongOnDisk {
 public:
  explicit SongOnDisk(const SongShape& shape) : song_(GenerateSong(shape)) {
    test::WriteFile(dir_ / "SONG.EX", song_.capture);
    for (const auto& [name, bytes] : song_.libraries)
      test::WriteFile(dir_ / name, bytes);
  }

  void Convert() {
    QuietConsole console;
    ConvertCapture({base(), dir_.path()}, console);
  }

  // Events of the result: one line of the .SLG each.
  int64_t OutputEvents() const {
    std::string slg = test::ReadFile(dir_ / "SONG.SLG");
    int64_t lines = 0;
    for (char c : slg) lines += c == '\n';
    return lines;
  }

  // The peak resident memory of one conversion by a fresh process (this
  // program started again with kConvertOnce), in MB. The fresh process
  // reports its own high-water mark: the rusage of a child also counts what
  // it inherited from this process before exec.
  double PeakMegabytes() const {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    std::string base = this->base();
    pid_t child = fork();
    if (child == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      close(pipeEnds[0]);
      execl("/proc/self/exe", "conversion_benchmark", kConvertOnce,
            base.c_str(), dir_.path().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[1]);
    std::string report;
    char buffer[64];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
      report.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::atof(report.c_str()) / 1024.0;
  }

  int tableMeasures() const { return song_.tableMeasures; }

 private:
  std::string base() const { return dir_ / "SONG"; }

  test::TempDir dir_;
  GeneratedSong song_;
};

void ReportConversion(benchmark::State& state, SongOnDisk& song) {
  for (auto _ : state) song.Convert();
  int64_t events = song.OutputEvents();
  state.counters["table_measures"] = song.tableMeasures();
  state.counters["output_events"] = static_cast<double>(events);
  state.counters["ns_per_event"] = benchmark::Counter(
      static_cast<double>(events) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = song.PeakMegabytes();
}

// 999 decoded measures, 4199 once unrolled, four recorded tracks of 20,000
// notes. Target: under 300 ms and 300 MB.
void BM_MaximalSong(benchmark::State& state) {
  SongOnDisk song{SongShape()};
  ReportConversion(state, song);
}
BENCHMARK(BM_MaximalSong)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same song scaled to n decoded measures. Target: ns_per_event at 999
// within 1.5 times that at 100.
void BM_ScaledSong(benchmark::State& state) {
  SongOnDisk song{ScaledShape(static_cast<int>(state.range(0)))};
  ReportConversion(state, song);
}
BENCHMARK(BM_ScaledSong)
    ->Arg(100)
    ->Arg(300)
    ->Arg(999)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vortan::bench

// With kConvertOnce BASE DIR: converts BASE once with the libraries in DIR
// and exits (for the memory measurement); otherwise runs the benchmarks.
int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == vortan::bench::kConvertOnce) {
    vortan::bench::QuietConsole console;
    vortan::ConvertCapture({argv[2], argv[3]}, console);
    std::printf("%ld\n", vortan::bench::PeakResidentKilobytes());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
