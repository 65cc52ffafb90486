#pragma once

#include <optional>
#include <string>

namespace vortan::audio {

// The system's General MIDI sound font: default-GM.sf2 or default-GM.sf3
// in the sf2/ or sf3/ folder of the shared sounds (sounds/sf2 ...), looked
// for in the system's data folders (XDG_DATA_DIRS; when it is not set,
// /usr/local/share and /usr/share).
// nullopt when there is none.
std::optional<std::string> DefaultSoundFont();

// The sound font at path stores its samples compressed (an SF3: version 3
// in its INFO list), each to be decoded on its own. false for an SF2, for a
// file that cannot be read and for one that is no sound font.
bool HasCompressedSamples(const std::string& path);

}  // namespace vortan::audio
