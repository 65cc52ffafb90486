/*
 * Reads a song capture in file order: ReadSongHeader first, then DecodeCaptureBlocks, which relies
 * on the position the header read leaves and turns the hexadecimal blocks into a binary song
 * image.
 */
#include "capture/capture_reader.h"

#include "capture/data_blocks.h"
#include "capture/hex_byte.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {
constexpr size_t kSkippedAfterSongHeader = 6;
constexpr size_t kTempoOffset = 33;
}  // namespace

SongHeader ReadSongHeader(BinaryFile& capture) {
  SongHeader header;
  capture.Read(header.bytes.data(), header.bytes.size());
  header.bytes[kTempoOffset] =
      HexByte(static_cast<char>(header.bytes[kTempoOffset]),
              static_cast<char>(header.bytes[kTempoOffset + 1]));
  return header;
}

BinaryFile DecodeCaptureBlocks(BinaryFile& capture, FileSystem& fs,
                               const std::string& songImageName,
                               int64_t maxBlocks) {
  BinaryFile songImage = BinaryFile::Create(fs, songImageName);
  capture.Skip(kSkippedAfterSongHeader);
  int64_t blocks = 0;
  ReadDataBlocks(capture, [&](const BlockPayload& payload) {
    // Counted before the write, so the block over the limit never reaches the image. The default
    // of 16384 blocks of 256 bytes allows exactly 4 MiB.
    if (++blocks > maxBlocks)
      throw VortanError(kGeneralFailure,
                        capture.name() + ": the capture holds more than " +
                            std::to_string(maxBlocks) +
                            " data blocks; no song is that long");
    songImage.Write(payload.data(), payload.size());
  });
  // Writing left the position at the end; callers read from the first byte.
  songImage.Seek(0);
  return songImage;
}

}  // namespace vortan
