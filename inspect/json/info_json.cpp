/*
 * Renders a CaptureInfo or a LibraryInfo as one JSON document. Small helpers build fragments and
 * larger ones nest them: a song takes in its tracks and its backing, and the backing its measures,
 * while one pattern list serves both all-pattern captures and libraries. The ordered JSON type
 * keeps the keys as they are written here, and optional values that are absent appear as null
 * instead of dropping out. Both public functions end in Dump, which settles the layout and handles
 * stray bytes.
 */
#include "inspect/json/info_json.h"

#include <nlohmann/json.hpp>

#include "accomp/pattern_library.h"
#include "inspect/info_text.h"
#include "inspect/shown_bytes.h"
#include "inspect/song_summary.h"

namespace vortan {
namespace {

// Fields in the order the schema lists them.
using Json = nlohmann::ordered_json;

// Keeps zero apart from absent: pattern number 0 is written as 0, and only an empty optional as
// null.
template <typename T>
Json OrNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// A raw name may not be valid UTF-8, and Dump would then replace bytes of it for good; mapping
// each byte to a code point first keeps them recoverable.
Json Name(const std::string& raw) { return Latin1ToUtf8(raw); }

Json SectionJson(SectionKind section) {
  return std::string(SectionName(section));
}

Json TimeSignature(int numerator, int denominator) {
  return Json::array({numerator, denominator});
}

Json TracksJson(const SongInfo& song) {
  // Starting from an empty array makes a song without recorded tracks give [], where a default
  // Json would give null.
  Json tracks = Json::array();
  for (const RecordedTrackInfo& t : song.tracks)
    tracks.push_back({{"track", t.track},
                      {"channel", t.channel},
                      {"program", t.program},
                      {"notes", t.notes},
                      {"events", t.events}});
  return tracks;
}

// Shows what the measure itself names next to what is in force there. If measure 5 sets pattern 3
// and measure 6 sets none, measure 6 has a null "pattern" but 3 as the pattern under "playing".
Json MeasureJson(const MeasureInfo& m) {
  // Slots without a root were left out by DescribeMeasure, but a chord may still lack a bass note,
  // and then "bass" is null.
  Json chords = Json::array();
  for (const ChordInfo& c : m.chords)
    chords.push_back({{"slot", c.slot},
                      {"root", ValueOf(c.chord.root)},
                      {"type", ValueOf(c.chord.type)},
                      {"bass", c.chord.bass == PitchClass::kNone
                                   ? Json()
                                   : Json(ValueOf(c.chord.bass))},
                      {"name", ChordName(c)},
                      {"anticipated", c.anticipated}});
  Json tempos = Json::array();
  for (const TempoInfo& t : m.tempos)
    tempos.push_back({{"slot", t.slot}, {"bpm", t.bpm}});
  return {{"measure", m.measure},
          {"section", m.section ? SectionJson(*m.section) : Json()},
          {"pattern", OrNull(m.pattern)},
          {"patternName", m.patternName ? Name(*m.patternName) : Json()},
          {"bar", m.bar},
          {"playing",
           {{"section", SectionJson(m.playingSection)},
            {"pattern", m.playingPattern}}},
          {"timeSignature", TimeSignature(m.numerator, m.denominator)},
          {"chords", chords},
          {"tempos", tempos}};
}

// Null means the song has no backing at all; a backing without measures is still an object, with
// an empty "measures" list.
Json BackingJson(const SongInfo& song) {
  if (!song.backing) return nullptr;
  Json libraries = Json::object();
  for (SectionKind section : kSectionKinds)
    libraries[std::string(SectionName(section))] =
        song.backing->libraryFound[SectionIndex(section)];
  // Narrower than the false entries in "libraries": a library that was not found is listed here
  // only if measures play its section, and those measures are given with it.
  Json missing = Json::array();
  for (SectionKind section : MissingLibraries(song))
    missing.push_back({{"section", SectionJson(section)},
                       {"measures", MeasuresPlaying(song, section)}});
  Json measures = Json::array();
  for (const MeasureInfo& m : song.backing->measures)
    measures.push_back(MeasureJson(m));
  return {{"startSection", SectionJson(song.startSection)},
          {"startPattern", song.startPattern},
          {"libraries", libraries},
          {"missingLibraries", missing},
          {"measures", measures}};
}

Json PatternsJson(const std::vector<PatternInfo>& patterns) {
  Json list = Json::array();
  for (const PatternInfo& p : patterns) {
    // One entry per part, null both for a part the pattern does not have and for a damaged one;
    // "damagedParts" tells the two apart.
    Json parts = Json::array();
    for (const std::optional<int>& events : p.partEvents)
      parts.push_back(OrNull(events));
    // Parts are numbered from 1 in the document, so damagedParts[0] is listed as 1.
    Json damaged = Json::array();
    for (int part = 0; part < 4; ++part)
      if (p.damagedParts[part]) damaged.push_back(part + 1);
    list.push_back(
        {{"number", p.number},
         {"name", Name(p.name)},
         {"timeSignature", TimeSignature(p.numerator, p.denominator)},
         {"bars", p.bars},
         {"length", p.length},
         {"partEvents", parts},
         {"damagedParts", damaged}});
  }
  return list;
}

Json SongJson(const CaptureInfo& info) {
  const SongInfo& song = info.song;
  // The song's time signature is taken from its first measure. Without backing, or with an empty
  // one, there is no such measure and 4/4 is written.
  const MeasureInfo* first = song.backing && !song.backing->measures.empty()
                                 ? &song.backing->measures.front()
                                 : nullptr;
  return {{"file", info.file},
          {"kind", "song"},
          {"name", Name(song.name)},
          {"tempo", song.tempo},
          {"timeSignature",
           first ? TimeSignature(first->numerator, first->denominator)
                 : TimeSignature(4, 4)},
          {"midiTracks", MidiTrackCount(song)},
          {"midi",
           {{"form", song.midi.forDaws ? "daw" : "exact"},
            {"gmReset", song.midi.gmReset}}},
          {"measureCount", MeasureCount(song)},
          {"seconds", DurationSeconds(song)},
          {"tracks", TracksJson(song)},
          {"backing", BackingJson(song)},
          {"warnings", song.warnings}};
}

// File names and warnings come from the system and are usually UTF-8;
// bytes that are not are replaced, so the document stays valid.
std::string Dump(const Json& document) {
  // The false leaves non-ASCII characters unescaped. With the library's default error handler,
  // dump would throw on bytes that are not UTF-8.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

// InspectCapture sets only two kinds, so whatever is not a song is written as a pattern list.
std::string CaptureInfoJson(const CaptureInfo& info) {
  if (info.kind == CaptureKind::kSong) return Dump(SongJson(info));
  return Dump({{"file", info.file},
               {"kind", "patterns"},
               {"patterns", PatternsJson(info.patterns)}});
}

// Unlike the document of an all-pattern capture, this one has no "kind" key.
std::string LibraryInfoJson(const LibraryInfo& info) {
  return Dump({{"file", info.file}, {"patterns", PatternsJson(info.patterns)}});
}

}  // namespace vortan
