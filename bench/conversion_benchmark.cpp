// Converts generated songs with a backing track, from capture to .MID and
// .SLG in a folder on disk, and prints one line per song: the MIDI events
// of the result, the median time of a conversion, the time per MIDI event,
// the lean floor (the median time of the least a back end can do to put the
// same result on disk: its events held in flat arrays, encoded through one
// reused buffer per file into new files renamed into place; see
// lean_back_end.h), measured between the conversions so that both see the
// same machine, the ratio of the two, how far the floor's bytes are from
// the result's, and the peak memory of one conversion in a fresh process.
// Times are wall-clock medians; the CPU time of the process is given beside
// them. Before each conversion its earlier results are removed (untimed),
// so that it writes new files as the floor does.
//
//   conversion_benchmark [--repetitions=N] [SONG...]
//
// SONG is one of the names below (default: all). Targets: the maximal
// song at 25 ns per event or less and within 2 times its floor; the cost
// per event at 999 decoded measures and at the 9999-measure cap within 1.3
// times that at 100; peak memory 64 MB for the maximal song and 128 MB for
// the dense song at the cap.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/lean_back_end.h"
#include "bench/maximal_song.h"
#include "convert/convert_capture.h"
#include "io/file_system.h"
#include "io/progress_console.h"
#include "tests/support/temp_dir.h"

namespace vortan::bench {
namespace {

constexpr const char* kConvertOnce = "--convert-once";
constexpr const char* kTimeFolder = "--time-folder";

struct Song {
  const char* name;
  SongShape shape;
};

std::vector<Song> Songs() {
  return {{"scaled-100", ScaledShape(100)},
          {"scaled-300", ScaledShape(300)},
          {"maximal-999", SongShape()},
          {"cap-9999", CapShape(32)},
          {"cap-9999-dense", CapShape(64)}};
}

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

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) +
         static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall and CPU time of one call.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

template <typename F>
Timing Time(F f) {
  double cpuStart = CpuSeconds();
  auto start = std::chrono::steady_clock::now();
  f();
  return {Seconds(std::chrono::steady_clock::now() - start),
          CpuSeconds() - cpuStart};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The events of a MIDI file's track chunks, end-of-track events included.
int64_t MidiEvents(const std::string& midi) {
  int64_t events = 0;
  size_t chunk = 14;
  while (chunk + 8 <= midi.size()) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(midi[i]); };
    size_t length = size_t{byte(chunk + 4)} << 24 |
                    size_t{byte(chunk + 5)} << 16 |
                    size_t{byte(chunk + 6)} << 8 | byte(chunk + 7);
    size_t end = std::min(midi.size(), chunk + 8 + length);
    uint8_t status = 0;
    for (size_t i = chunk + 8; i < end; ++events) {
      while (i < end && (byte(i) & 0x80) != 0) ++i;  // delta time
      ++i;
      if (i >= end) break;
      if (byte(i) == 0xFF) {
        i += 2;
        size_t size = 0;
        while (i < end && (byte(i) & 0x80) != 0)
          size = size << 7 | (byte(i++) & 0x7F);
        if (i < end) size = size << 7 | byte(i++);
        i += size;
        continue;
      }
      if ((byte(i) & 0x80) != 0) status = byte(i++);
      i += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    }
    chunk = chunk + 8 + length;
  }
  return events;
}

// A generated song written into a folder of its own.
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

  // The results go, so that the next conversion writes new files as the
  // floor does (rather than also paying for dropping the replaced ones).
  void RemoveResults() {
    ::unlink((base() + ".MID").c_str());
    ::unlink((base() + ".SLG").c_str());
  }

  // The floor's files beside the results.
  int64_t WriteFloor(const std::vector<FlatTrack>& tracks) {
    return WriteLean(tracks, dir_ / "FLOOR");
  }
  void RemoveFloor() {
    ::unlink((dir_ / "FLOOR.MID").c_str());
    ::unlink((dir_ / "FLOOR.SLG").c_str());
  }

  std::string Result(const char* extension) const {
    return test::ReadFile(base() + extension);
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

// The figures of one song.
struct Figures {
  int64_t events = 0;
  double wall = 0;  // median seconds per conversion
  double cpu = 0;
  double floorWall = 0;
  double floorCpu = 0;
  double floorBytesOff = 0;  // (floor bytes - result bytes) / result bytes
  double peakMegabytes = 0;

  double NanosecondsPerEvent() const {
    return wall * 1e9 / static_cast<double>(events);
  }
};

Figures Measure(const Song& song, int repetitions) {
  SongOnDisk disk(song.shape);
  disk.Convert();  // warms the files and the caches
  std::string midi = disk.Result(".MID");
  std::string slg = disk.Result(".SLG");
  std::vector<FlatTrack> flat = FlatTracksOf(midi);
  Figures figures;
  figures.events = MidiEvents(midi);
  auto resultBytes = static_cast<double>(midi.size() + slg.size());
  figures.floorBytesOff =
      (static_cast<double>(disk.WriteFloor(flat)) - resultBytes) / resultBytes;
  if (std::abs(figures.floorBytesOff) > 0.01)
    std::fprintf(stderr, "%s: the floor's bytes are more than 1%% off\n",
                 song.name);
  std::vector<double> wall, cpu, floorWall, floorCpu;
  for (int i = 0; i < repetitions; ++i) {
    disk.RemoveResults();
    Timing conversion = Time([&] { disk.Convert(); });
    disk.RemoveFloor();
    Timing floor = Time([&] { disk.WriteFloor(flat); });
    wall.push_back(conversion.wall);
    cpu.push_back(conversion.cpu);
    floorWall.push_back(floor.wall);
    floorCpu.push_back(floor.cpu);
  }
  figures.wall = Median(wall);
  figures.cpu = Median(cpu);
  figures.floorWall = Median(floorWall);
  figures.floorCpu = Median(floorCpu);
  figures.peakMegabytes = disk.PeakMegabytes();
  std::printf(
      "%-15s %5d measures %8lld MIDI events  %7.2f ms (cpu %7.2f)  %6.1f "
      "ns/event  lean floor %6.2f ms (cpu %6.2f)  ratio %5.2f  (bytes "
      "%+.1f%%)  peak %6.1f MB\n",
      song.name, disk.tableMeasures(), static_cast<long long>(figures.events),
      figures.wall * 1e3, figures.cpu * 1e3, figures.NanosecondsPerEvent(),
      figures.floorWall * 1e3, figures.floorCpu * 1e3,
      figures.wall / figures.floorWall, figures.floorBytesOff * 100,
      figures.peakMegabytes);
  std::fflush(stdout);
  return figures;
}

int Run(int argc, char** argv) {
  int repetitions = 15;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--repetitions=", 0) == 0) {
      repetitions = std::max(1, std::atoi(arg.c_str() + 14));
    } else {
      names.push_back(arg);
    }
  }
  std::printf("conversion_benchmark: %d repetitions per song, medians\n",
              repetitions);
  std::map<std::string, Figures> measured;
  for (const Song& song : Songs()) {
    if (!names.empty() &&
        std::find(names.begin(), names.end(), song.name) == names.end())
      continue;
    measured[song.name] = Measure(song, repetitions);
  }
  // The spread of the cost per event from 100 to 999 decoded measures and
  // at the cap: the largest over the smallest, by wall and by CPU time.
  double most = 0, least = 0, mostCpu = 0, leastCpu = 0;
  for (const char* name : {"scaled-100", "maximal-999", "cap-9999"}) {
    if (!measured.count(name)) continue;
    const Figures& f = measured[name];
    double wall = f.NanosecondsPerEvent(),
           cpu = f.cpu * 1e9 / static_cast<double>(f.events);
    most = std::max(most, wall);
    least = least == 0 ? wall : std::min(least, wall);
    mostCpu = std::max(mostCpu, cpu);
    leastCpu = leastCpu == 0 ? cpu : std::min(leastCpu, cpu);
  }
  if (least > 0)
    std::printf(
        "ns/event largest / smallest of scaled-100, maximal-999, cap-9999: "
        "%.2f (cpu %.2f)\n",
        most / least, mostCpu / leastCpu);
  return 0;
}

}  // namespace
}  // namespace vortan::bench

// With kConvertOnce BASE DIR: converts BASE once with the libraries in DIR
// and prints its peak memory in kB (for the memory measurement). With
// kTimeFolder DIR N: converts DIR/SONG with the libraries in DIR N times,
// removing its results before each, and prints the milliseconds of each
// conversion on a line (for comparing other builds of the core in the same
// run, see page_module_benchmark.mjs). Otherwise runs the benchmark.
int main(int argc, char** argv) {
  using namespace vortan::bench;
  if (argc == 4 && std::string(argv[1]) == kConvertOnce) {
    QuietConsole console;
    vortan::ConvertCapture({argv[2], argv[3]}, console);
    std::printf("%ld\n", PeakResidentKilobytes());
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == kTimeFolder) {
    std::string dir = argv[2];
    std::string base = dir + "/SONG";
    for (int i = std::atoi(argv[3]); i > 0; --i) {
      ::unlink((base + ".MID").c_str());
      ::unlink((base + ".SLG").c_str());
      QuietConsole console;
      Timing t = Time([&] { vortan::ConvertCapture({base, dir}, console); });
      std::printf("%.3f\n", t.wall * 1e3);
    }
    return 0;
  }
  return Run(argc, argv);
}
