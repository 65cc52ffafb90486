#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "io/binary_file.h"
#include "io/file_system.h"

namespace vortan {

// Every capture starts with a 16-byte header whose last byte is the kind
// letter.
constexpr int kCaptureHeaderSize = 16;

// The block sequence of an all-pattern capture begins inside its header.
constexpr int64_t kPatternBlocksStart = 4;

enum class CaptureKind : uint8_t {
  kSong = 'Q',
  kAllPatterns = 'P',
};

// Reads up to 16 bytes from the start of the capture. True exactly when all
// 16 were there and the kind letter at offset 15 is kind; the capture then
// stands at offset 16. A shorter capture answers false without a read
// failure.
bool CheckCaptureHeader(BinaryFile& capture, CaptureKind kind);

// The kind letter of the capture file at path; nullopt when it is neither
// kind, shorter than a header or cannot be read.
std::optional<CaptureKind> KindOfCapture(FileSystem& fs,
                                         const std::string& path);

}  // namespace vortan
