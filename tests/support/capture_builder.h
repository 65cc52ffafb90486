#pragma once

#include "demo/capture_encoder.h"

namespace vortan::test {

// The tests build their captures with the demo's encoder.
using encoder::BlockFraming;
using encoder::DataBlocks;
using encoder::ImageByteTextOffset;
using encoder::kBlockPayloadBytes;
using encoder::kBlockSize;
using encoder::kBlockTextOffset;
using encoder::kFirstBlockOffset;
using encoder::kSongHeaderOffset;
using encoder::SongCapture;
using encoder::SongHeaderFields;

}  // namespace vortan::test
