#include "fuzz/worst_inputs.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string_view>

#include "capture/pattern_library_format.h"
#include "tests/support/capture_builder.h"

namespace vortan::fuzz {
namespace {

constexpr int kMeasures = 999;

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

std::string Repeat(std::string_view unit, size_t count) {
  std::string out;
  out.reserve(unit.size() * count);
  for (size_t i = 0; i < count; ++i) out += unit;
  return out;
}

// As many copies of unit as fit into size bytes.
std::string Fill(std::string_view unit, size_t size) {
  return Repeat(unit, size / unit.size());
}

std::string Big16(unsigned value) {
  return Bytes(
      {static_cast<int>(value >> 8 & 255), static_cast<int>(value & 255)});
}

// A pattern record whose parts start at the given file positions (-1:
// absent); the event data lies elsewhere in the file.
struct Record {
  int number = 0;
  int lastBarIndex = 0;
  std::string name;
  std::array<int64_t, 4> partStarts{-1, -1, -1, -1};
};

constexpr int kRecordSize = kRecordEventDataAt;  // 23: no data of its own

// A library: the index, the records (header bytes only, back to back), then
// data, the event data every part points into.
std::string Library(const std::vector<Record>& records,
                    const std::string& data) {
  std::string file(kIndexSize, '\0');
  for (const Record& record : records) {
    auto offset = static_cast<int64_t>(file.size());
    IndexEntry entry{static_cast<int32_t>(offset), kRecordSize};
    EncodeIndexEntry(entry, reinterpret_cast<uint8_t*>(
                                &file[kIndexEntrySize * record.number]));
    std::string name = record.name;
    name.resize(kRecordNameLength, ' ');
    file += Bytes({4, 4, record.lastBarIndex}) + name;
    for (int64_t start : record.partStarts) {
      // Dump position 40 lies at record offset 23.
      file +=
          start < 0
              ? Big16(kAbsentPart << 8)
              : Big16(static_cast<unsigned>(
                    start - offset - kRecordEventDataAt + kDumpEventDataAt));
    }
    file += Bytes({0, 32, 33, 0});  // programs
  }
  return file + data;
}

int64_t DataStart(size_t records) {
  return kIndexSize + kRecordSize * static_cast<int64_t>(records);
}

// A song of measures of 4/4 with only a backing track, starting with
// pattern 0 of Normal; structure holds the structure stream's events.
std::string Song(const std::string& structure, const std::string& chords) {
  test::SongCapture song;
  song.header.name = "WORST";
  song.header.startSection = 1;
  song.header.startPattern = 0;
  unsigned o1 = 8;
  auto o2 = static_cast<unsigned>(o1 + structure.size() + 1);
  auto o3 = static_cast<unsigned>(o2 + chords.size() + 1);
  song.image = Bytes({0xF0, 0x04}) + Big16(o1) + Big16(o2) + Big16(o3) +
               structure + '\xF2' + chords + '\xF2' + '\xF2';
  return song.Bytes();
}

// Measures 2 to 999, each naming pattern (measure - 1) % patterns; with
// morePlays, measures 1 to 998 are played that many times more.
std::string Alternating(int patterns, int morePlays = 0) {
  std::string s = morePlays > 0 ? Bytes({0xF9, 0x00}) : "";
  for (int m = 2; m <= kMeasures; ++m) {
    s += Bytes({0xC0, 0x01});
    if (m == kMeasures && morePlays > 0) s += Bytes({0xF9, morePlays});
    s += Bytes({0xF4, (m - 1) % patterns});
  }
  return s;
}

// 999 measures continuing the start pattern.
std::string Held() { return Repeat(Bytes({0xC0, 0x01}), kMeasures - 1); }

// A chord on every beat of 999 measures, each a different one.
std::string ChordsOnEveryBeat() {
  std::string s;
  for (int beat = 0; beat < kMeasures * 4; ++beat)
    s += Bytes({0xD0 | beat * 7 % 12, beat % 6, 0x80, 0x01});
  return s;
}

// Time past every play (4095 ticks each), then notes at one time.
const std::string kDelay = Bytes({0xBF, 0x7F});
const std::string kNote = Bytes({0xC5, 0x3C, 0x64});

InputFolder PatternBomb(size_t size, int morePlays) {
  std::vector<Record> records(2);
  for (int p = 0; p < 2; ++p) {
    records[p].number = p;
    records[p].name = "BOMB" + std::to_string(p);
    for (int r = 0; r < 4; ++r)
      records[p].partStarts[r] =
          DataStart(2) + static_cast<int64_t>(kDelay.size()) * (4 * p + r);
  }
  std::string data = Repeat(kDelay, 8);
  data += Fill(kNote, size - DataStart(2) - data.size() - 1) + '\xF2';
  return {{"SONG.EX", Song(Alternating(2, morePlays), "")},
          {"Normal.$LB", Library(records, data)}};
}

// 100 patterns whose 400 parts start at different delays before one run of
// notes: the run is notes bytes long.
InputFolder SharedNotes(size_t notes) {
  constexpr int kPatterns = 100;
  std::vector<Record> records(kPatterns);
  for (int p = 0; p < kPatterns; ++p) {
    records[p].number = p;
    records[p].name = "SHARE" + std::to_string(p);
    for (int r = 0; r < 4; ++r)
      records[p].partStarts[r] =
          DataStart(kPatterns) +
          static_cast<int64_t>(kDelay.size()) * (4 * p + r);
  }
  std::string data = Repeat(kDelay, 4 * kPatterns) +
                     Fill(Bytes({0x81, 0xD0, 0x05, 0x3C, 0x64}), notes) +
                     '\xF2';
  return {{"SONG.EX", Song(Alternating(kPatterns), "")},
          {"Normal.$LB", Library(records, data)}};
}

// One pattern whose four parts all start at a run of notes at one time,
// notesPerPart long.
InputFolder DensestParts(size_t notesPerPart) {
  Record record{0, 0, "DENSE", {}};
  record.partStarts.fill(DataStart(1));
  std::string data = Repeat(kNote, notesPerPart) + '\xF2';
  return {{"SONG.EX", Song(Held(), ChordsOnEveryBeat())},
          {"Normal.$LB", Library({record}, data)}};
}

// 100 patterns whose parts all start at (different places of) one run of
// notes at one time, size bytes in all, played in turn: each pattern start
// decodes up to 4 x 349,000 events that the plays keep.
InputFolder DensestPatterns(size_t size) {
  constexpr int kPatterns = 100;
  std::vector<Record> records(kPatterns);
  for (int p = 0; p < kPatterns; ++p) {
    records[p] = {p, 0, "DENSE" + std::to_string(p), {}};
    for (int r = 0; r < 4; ++r)
      records[p].partStarts[r] =
          DataStart(kPatterns) +
          static_cast<int64_t>(kNote.size()) * (4 * p + r);
  }
  std::string data = Fill(kNote, size - DataStart(kPatterns) - 1) + '\xF2';
  return {{"SONG.EX", Song(Alternating(kPatterns), "")},
          {"Normal.$LB", Library(records, data)}};
}

// A pattern of 256 bars whose chord part and bass part run through 1 MiB of
// notes, three at every tick, all inside the play.
InputFolder LongestRun(size_t size) {
  Record record{0, 255, "LONGRUN", {}};
  record.partStarts = {DataStart(1), -1, DataStart(1), -1};
  const std::string unit =
      Bytes({0x81, 0xC5, 0x3C, 0x64, 0xC5, 0x40, 0x64, 0xC5, 0x43, 0x64});
  std::string data = Fill(unit, size - DataStart(1) - 1) + '\xF2';
  return {{"SONG.EX", Song(Held(), "")},
          {"Normal.$LB", Library({record}, data)}};
}

// Every measure closes a repeat of 126 more plays and opens the next, so
// that the unrolled table reaches its limit; a chord on every beat splits
// the held notes of the chord parts.
InputFolder DeepestRepeats() {
  std::string structure = Bytes({0xF9, 0x00});
  for (int m = 2; m <= kMeasures; ++m)
    structure += Bytes({0xC0, 0x01, 0xF9, 0x7E, 0xF9, 0x00, 0xF4, m % 2});
  std::vector<Record> records{{0, 0, "DEEP0", {}}, {1, 0, "DEEP1", {}}};
  std::string held = Bytes({0xD3, 0x00, 0x3C, 0x50});  // 384 ticks
  std::string notes = Repeat(Bytes({0x98, 0xC9, 0x40, 0x64}), 16);
  std::string data = held + notes + '\xF2';
  for (Record& record : records) record.partStarts.fill(DataStart(2));
  return {{"SONG.EX", Song(structure, ChordsOnEveryBeat())},
          {"Normal.$LB", Library(records, data)}};
}

}  // namespace

std::vector<WorstInput> WorstInputs(size_t librarySize) {
  return {
      {"pattern-bomb-999",
       "two patterns, parts into one 1 MiB run beyond every play, 999 "
       "alternating measures",
       PatternBomb(librarySize, 0)},
      {"pattern-bomb-9981", "the same song repeated to 9,981 measures",
       PatternBomb(librarySize, 9)},
      {"shared-notes-100",
       "100 patterns whose parts share 2,600 notes beyond every play",
       SharedNotes(2600 * 5)},
      {"shared-run-100",
       "100 patterns whose 400 parts start in one 1 MiB run beyond every play",
       SharedNotes(librarySize - DataStart(100) - 801)},
      {"densest-parts",
       "parts of notes at one time, as many as the event limit allows",
       DensestParts(750)},
      {"densest-parts-over",
       "parts of 1 MiB of notes at one time: over the event limit",
       DensestParts((librarySize - DataStart(1) - 1) / kNote.size())},
      {"densest-patterns-over",
       "100 patterns whose parts share 1 MiB of notes at one time, in turn",
       DensestPatterns(librarySize)},
      {"longest-run", "a 256-bar pattern running through 1 MiB of notes",
       LongestRun(librarySize)},
      {"deepest-repeats",
       "a repeat closed at every measure, up to 9,999 measures",
       DeepestRepeats()},
  };
}

namespace {

// Writes a song capture whose image is the payloads made by block(i, n)
// for i = 0 to n - 1, n as many as fit into size bytes, block by block.
template <typename Payload>
void WriteLargeCapture(std::ostream& out, size_t size, Payload block) {
  std::string head = test::SongCapture().Bytes();
  head.pop_back();  // the closing byte comes last
  out << head;
  size_t blocks = (size - head.size() - 1) / test::kBlockSize;
  for (size_t i = 0; i < blocks; ++i) {
    std::string framed = test::DataBlocks(block(i, blocks));
    framed.pop_back();
    out << framed;
  }
  out << '\0';
}

}  // namespace

void WriteEmptyBlocksCapture(std::ostream& out, size_t size) {
  const std::string zeros(test::kBlockPayloadBytes, '\0');
  WriteLargeCapture(out, size, [&](size_t, size_t) { return zeros; });
}

// One recorded track: its start, then notes a tick apart, then its end.
void WriteDenseNotesCapture(std::ostream& out, size_t size) {
  const std::string notes = Fill(Bytes({0x81, 0xC5, 0x3C, 0x64}), 256);
  WriteLargeCapture(out, size, [&](size_t i, size_t blocks) {
    std::string payload = notes;
    if (i == 0) payload.replace(0, 4, Bytes({0xF0, 0x00, 0x80, 0x80}));
    if (i + 1 == blocks)
      payload.replace(252, 4, Bytes({0x80, 0x80, 0x80, 0xF2}));
    return payload;
  });
}

}  // namespace vortan::fuzz
