#include "capture/capture_header.h"

#include <array>

namespace vortan {

bool CheckCaptureHeader(BinaryFile& capture, CaptureKind kind) {
  std::array<uint8_t, kCaptureHeaderSize> header;
  size_t got = capture.ReadUpTo(header.data(), header.size());
  return got == header.size() &&
         header[kCaptureHeaderSize - 1] == static_cast<uint8_t>(kind);
}

}  // namespace vortan
