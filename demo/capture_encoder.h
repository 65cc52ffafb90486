#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Captures as the sequencer's bulk dump writes them, built from their
// parts: the demo's captures and the tests' fixtures are made here.
namespace vortan::encoder {

// Layout of a song capture: 16-byte capture header, 40-byte song header, six
// skipped bytes, then data blocks of 525 bytes whose 512 characters of
// hexadecimal text (from block offset 12) carry 256 bytes of song image.
constexpr size_t kSongHeaderOffset = 16;
constexpr size_t kFirstBlockOffset = 62;
constexpr size_t kBlockSize = 525;
constexpr size_t kBlockTextOffset = 12;
constexpr size_t kBlockPayloadBytes = 256;

// File offset of the two hexadecimal characters that stand for byte
// imageIndex of the song image (block imageIndex / 256 of a song capture).
size_t ImageByteTextOffset(size_t imageIndex);

// The fields of the 40-byte song header. Track k and part p (1 to 4) are
// element k - 1 and p - 1. Bytes the converters do not read are 0.
struct SongHeaderFields {
  std::string name = "TESTSONG";  // bytes 1-8: cut or padded with spaces to 8
  std::array<uint8_t, 4> trackPrograms{0, 0, 0, 0};         // bytes 9-12
  std::array<uint8_t, 4> trackVolumes{100, 100, 100, 100};  // bytes 17-20
  std::array<uint8_t, 4> partVolumes{100, 100, 100, 100};   // bytes 21-24
  std::array<uint8_t, 4> trackPans{8, 8, 8, 8};  // bytes 25-28 (x 8: 64)
  std::array<uint8_t, 4> partPans{8, 8, 8, 8};   // bytes 29-32
  std::string tempo = "78";  // bytes 33-34: two hexadecimal characters (120)
  uint8_t userSection = 0;   // byte 35: non-zero starts in the User section
  uint8_t startPattern = 0;  // byte 36
  uint8_t startSection = 0;  // byte 37

  std::string Bytes() const;  // the 40 bytes
};

// How the song image is cut into data blocks.
struct BlockFraming {
  uint8_t tag = 4;                   // block byte 0 (4: a block follows)
  uint8_t afterTag = 0;              // block byte 1
  std::string field = "          ";  // block bytes 2-11, cut/padded to 10
  uint8_t tail = '\r';               // block byte 524
  // The byte in place of the tag after the last block; none at all when
  // writeClosing is false (the file ends right after the last block).
  uint8_t closing = 0;
  bool writeClosing = true;
  uint8_t padding = 0;        // fills the last block up to 256 bytes
  bool lowerCaseHex = false;  // "7f" instead of "7F"
};

// The song image split into 256-byte blocks (the last one padded), each
// framed and written as hexadecimal text, then the closing byte. An empty
// image gives no block, only the closing byte.
std::string DataBlocks(std::string_view image,
                       const BlockFraming& framing = {});

// A whole song capture (.EX file).
struct SongCapture {
  std::string headerLead = std::string(15, '\0');  // capture bytes 0-14
  char kind = 'Q';  // byte 15: "Q" song capture, "P" all-pattern capture
  SongHeaderFields header;
  std::string skipped = std::string(6, '\0');  // bytes 56-61
  std::string image;                           // the song image
  BlockFraming framing;

  std::string Bytes() const;
};

// An all-pattern capture (.EX file): its data block sequence begins at file
// offset 4, inside the 16-byte capture header, so the ten-byte field of the
// first block covers offsets 6 to 15 and ends with the kind letter.
struct PatternCapture {
  std::string headerLead = std::string(4, '\0');  // capture bytes 0-3
  char kind = 'P';   // byte 15 (the last byte of every block's field)
  std::string dump;  // decoded payload: the pattern dump
  BlockFraming framing;

  // Without a data block (an empty dump or a tag other than 4) the header
  // is still completed to 16 bytes.
  std::string Bytes() const;
};

}  // namespace vortan::encoder
