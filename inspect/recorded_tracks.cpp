/*
 * Parses the text form of recorded tracks back into RecordedTrackInfo records. ReadRecordedTracks
 * cuts the text into lines, starts a record at each "@Mtrk" and hands the lines after it to
 * ReadEventLine, which cuts fields by column and updates that record. The note list stays empty on
 * this path.
 */
#include "inspect/recorded_tracks.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace vortan {
namespace {

// Columns of an event line: the time in 8 characters, then the kind (a
// keyword or a note name) right-aligned in 5, then two numbers of 10.
constexpr size_t kTimeWidth = 8;
constexpr size_t kKindWidth = 5;
constexpr size_t kNumberWidth = 10;

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// from_chars leaves value alone when it finds no number, so blank text gives 0; "  96" gives 96.
int32_t Number(std::string_view text) {
  text = Trim(text);
  int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// substr throws when start lies past the end, so a line too short for a column yields an empty
// view instead.
std::string_view Column(std::string_view line, size_t start, size_t width) {
  return start < line.size() ? line.substr(start, width) : std::string_view();
}

void ReadEventLine(std::string_view line, RecordedTrackInfo& track,
                   bool& programSeen) {
  int32_t time = Number(Column(line, 0, kTimeWidth));
  ++track.events;
  track.endTick = std::max(track.endTick, time);
  // The channel number is read from right after "@CH", not from a column, so this check comes
  // before the fixed columns are cut.
  std::string_view rest = Column(line, kTimeWidth, std::string_view::npos);
  if (Trim(rest).substr(0, 3) == "@CH") {
    track.channel = Number(Trim(rest).substr(3));
    return;
  }
  std::string_view kind = Trim(Column(line, kTimeWidth, kKindWidth));
  std::string_view first = Column(line, kTimeWidth + kKindWidth, kNumberWidth);
  if (kind == "PROG") {
    if (!programSeen) track.program = Number(first);
    programSeen = true;
  } else if (kind != "CONT" && kind != "~" && kind.substr(0, 1) != "@") {
    // A kind that is none of the keywords is taken to be a note name.
    ++track.notes;
    // The duration is the second number, at offset 8 + 5 + 10 = 23.
    int32_t duration = Number(
        Column(line, kTimeWidth + kKindWidth + kNumberWidth, kNumberWidth));
    track.endTick = std::max(track.endTick, time + std::max(duration, 0));
  }
}

}  // namespace

std::vector<RecordedTrackInfo> ReadRecordedTracks(std::string_view text) {
  std::vector<RecordedTrackInfo> tracks;
  bool programSeen = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line end is still read; the emptied text then ends the loop.
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, 5) == "@Mtrk") {
      tracks.emplace_back();
      tracks.back().track = Number(line.substr(5));
      programSeen = false;
    } else if (!line.empty() && line != "@END" && !tracks.empty()) {
      ReadEventLine(line, tracks.back(), programSeen);
    }
  }
  return tracks;
}

}  // namespace vortan
