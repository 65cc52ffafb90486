#pragma once

// What vort's help says of its listening commands: the same in vort, which
// lists them, and in vort-listen, which runs them.

namespace vortan {

inline constexpr char kRenderSummary[] =
    "Render songs to audio files through a SoundFont synthesiser: FILE.WAV "
    "(16-bit, 44.1 kHz stereo) beside each song capture or MIDI file";

inline constexpr char kPlaySummary[] =
    "Play a song through the system's audio, showing position, measure and "
    "section; Ctrl+C stops";

}  // namespace vortan
