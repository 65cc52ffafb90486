/*
 * Tells captures apart by the last byte of their header. Both entry points read through
 * ReadKindLetter, which consumes the header, so the file must stand at its start.
 */
#include "capture/capture_header.h"

#include <array>

#include "io/vortan_error.h"

namespace vortan {
namespace {

// The kind letter that ends a whole header, or 0 for a shorter capture.
uint8_t ReadKindLetter(BinaryFile& capture) {
  std::array<uint8_t, kCaptureHeaderSize> header;
  size_t got = capture.ReadUpTo(header.data(), header.size());
  return got == header.size() ? header[kCaptureHeaderSize - 1] : 0;
}

}  // namespace

bool CheckCaptureHeader(BinaryFile& capture, CaptureKind kind) {
  return ReadKindLetter(capture) == static_cast<uint8_t>(kind);
}

std::optional<CaptureKind> KindOfCapture(FileSystem& fs,
                                         const std::string& path) {
  try {
    BinaryFile file = BinaryFile::OpenForReading(fs, path);
    uint8_t letter = ReadKindLetter(file);
    // Comparing with each known kind, rather than casting the letter, keeps unknown bytes, and the
    // 0 of a short file, from becoming a CaptureKind.
    for (CaptureKind kind : {CaptureKind::kSong, CaptureKind::kAllPatterns})
      if (letter == static_cast<uint8_t>(kind)) return kind;
  } catch (const VortanError&) {
  }
  return std::nullopt;
}

}  // namespace vortan
