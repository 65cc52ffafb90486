// The floor of a short conversion as a whole process: a program that only
// puts two result files in place, as a conversion does, for timing beside
// vortan on the same song.
//
//   results_floor FROM_BASE TO_BASE   reads FROM_BASE.MID and FROM_BASE.SLG,
//                                     then writes each to a new file beside
//                                     TO_BASE and renames it to TO_BASE.MID
//                                     and TO_BASE.SLG
//   results_floor                     does nothing (the empty program)

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char piece[65536];
  for (ssize_t got; (got = ::read(fd, piece, sizeof piece)) > 0;)
    bytes.append(piece, static_cast<size_t>(got));
  ::close(fd);
  return bytes;
}

bool PutInPlace(const std::string& bytes, const std::string& path) {
  std::string temporary = path + ".floor";
  int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  for (size_t done = 0; done < bytes.size();) {
    ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  return ::close(fd) == 0 && ::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return 0;
  if (argc != 3) {
    std::fprintf(stderr, "usage: results_floor [FROM_BASE TO_BASE]\n");
    return 2;
  }
  std::string from = argv[1], to = argv[2];
  std::string midi = ReadWhole(from + ".MID");
  std::string text = ReadWhole(from + ".SLG");
  return PutInPlace(midi, to + ".MID") && PutInPlace(text, to + ".SLG") ? 0 : 1;
}
