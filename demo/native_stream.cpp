/*
 * Turns a short text notation for melodies and drum grids into timed notes, and timed notes into a
 * byte stream. Line and Hits build the lists, with PitchOf resolving the note names in Line;
 * Append joins lists in whatever order suits, because EncodeNativeStream sorts by start time. The
 * stream holds gaps instead of absolute times, so encoding carries a running time from note to
 * note.
 */
#include "demo/native_stream.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace demo {
namespace {

constexpr uint8_t kEndOfStream = 0xF2;
constexpr int kDrumNoteLength = kTicksPerSixteenth / 2;

// A gap of up to 31 ticks takes one byte, up to 4095 two.
void AppendGap(Bytes& stream, int ticks) {
  // A gap of zero writes nothing, so the notes of a chord follow one another directly; 5000 ticks
  // become 4095 (BF 7F) and 905 (A7 09).
  while (ticks > 0) {
    int step = std::min(ticks, 4095);
    if (step < 32) {
      stream.push_back(static_cast<uint8_t>(0x80 | step));
    } else {
      stream.push_back(static_cast<uint8_t>(0xA0 | (step >> 7)));
      stream.push_back(static_cast<uint8_t>(step & 0x7F));
    }
    ticks -= step;
  }
}

// Durations up to 15 ticks, 2047 ticks and 31743 ticks take one, two and
// three bytes before the note number and the velocity.
void AppendNote(Bytes& stream, const Note& note) {
  int d = std::clamp(note.duration, 1, 31743);
  if (d < 16) {
    stream.push_back(static_cast<uint8_t>(0xC0 | d));
  } else if (d < 2048) {
    stream.push_back(static_cast<uint8_t>(0xD0 | (d >> 7)));
    stream.push_back(static_cast<uint8_t>(d & 0x7F));
  } else {
    // The cap of 15 keeps the count of 1024s within four bits; the rest then reaches at most
    // 16383, which fits two 7-bit bytes. 2304 ticks give E2 02 00.
    int high = std::min(d >> 10, 15);
    int rest = d - high * 1024;
    stream.push_back(static_cast<uint8_t>(0xE0 | high));
    stream.push_back(static_cast<uint8_t>(rest >> 7));
    stream.push_back(static_cast<uint8_t>(rest & 0x7F));
  }
  stream.push_back(static_cast<uint8_t>(note.pitch & 0x7F));
  stream.push_back(static_cast<uint8_t>(note.velocity & 0x7F));
}

int Velocity(int velocity) { return std::clamp(velocity, 1, 127); }

}  // namespace

Bytes EncodeNativeStream(std::vector<Note> notes) {
  // A gap cannot run backwards, so starts must ascend; notes with equal starts keep the order they
  // were given in.
  std::stable_sort(
      notes.begin(), notes.end(),
      [](const Note& a, const Note& b) { return a.start < b.start; });
  Bytes stream;
  int time = 0;
  for (const Note& note : notes) {
    AppendGap(stream, note.start - time);
    time = note.start;
    AppendNote(stream, note);
  }
  stream.push_back(kEndOfStream);
  return stream;
}

int PitchOf(const std::string& name) {
  // A letter's index is its semitone above C, the spaces standing for the black keys: "Bb3" gives
  // 11 - 1 = 10, then (3 + 1) * 12 + 10 = 58.
  static const std::string kLetters = "C D EF G A B";
  size_t letter = name.empty() ? std::string::npos : kLetters.find(name[0]);
  if (letter == std::string::npos || name[0] == ' ')
    throw std::invalid_argument("not a note name: " + name);
  int pitchClass = static_cast<int>(letter);
  size_t i = 1;
  if (i < name.size() && name[i] == '#')
    ++pitchClass, ++i;
  else if (i < name.size() && name[i] == 'b')
    --pitchClass, ++i;
  int octave = std::stoi(name.substr(i));
  return (octave + 1) * 12 + pitchClass;
}

std::vector<Note> Line(const std::string& tokens, int velocity, int gatePercent,
                       int startTick) {
  std::vector<Note> notes;
  std::string spaced = tokens;
  std::replace(spaced.begin(), spaced.end(), '|', ' ');
  std::istringstream in(spaced);
  std::string token;
  int time = startTick;
  while (in >> token) {
    bool accent = token[0] == '>';
    if (accent) token.erase(0, 1);
    size_t slash = token.find('/');
    if (slash == std::string::npos)
      throw std::invalid_argument("step without length: " + token);
    int length = std::stoi(token.substr(slash + 1)) * kTicksPerSixteenth;
    std::string pitches = token.substr(0, slash);
    if (pitches != "-") {
      std::istringstream chord(pitches);
      std::string name;
      while (std::getline(chord, name, '+'))
        notes.push_back({time, length * gatePercent / 100, PitchOf(name),
                         Velocity(accent ? velocity + 16 : velocity)});
    }
    // Time moves on by the whole step, rests included, whatever the gate: "C4/2" at 92 percent
    // sounds for 44 of its 48 ticks.
    time += length;
  }
  return notes;
}

std::vector<Note> Hits(int drumNote, const std::string& grid, int startTick) {
  std::vector<Note> notes;
  int time = startTick;
  for (char step : grid) {
    if (step == '|' || step == ' ') continue;
    // Any other character, such as ".", gets velocity 0: it adds no note but still takes up its
    // sixteenth.
    int velocity = step == 'X' ? 112 : step == 'x' ? 90 : step == 'o' ? 56 : 0;
    if (velocity > 0)
      notes.push_back({time, kDrumNoteLength, drumNote, velocity});
    time += kTicksPerSixteenth;
  }
  return notes;
}

void Append(std::vector<Note>& to, const std::vector<Note>& notes) {
  to.insert(to.end(), notes.begin(), notes.end());
}

}  // namespace demo
