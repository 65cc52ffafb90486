/*
 * Turns a track into text lines, so that tests can compare a whole event list as strings and get
 * readable failures. Listing follows the next links from the head sentinel and hands one event at
 * a time to Line, which picks the concrete type by the event's kind and prints the delta, then
 * that type's own fields. The sentinels are left out, so an empty track gives an empty list and a
 * delta held by the end sentinel does not show.
 */
#include "tests/support/track_listing.h"

namespace vortan::test {
namespace {

// The static casts are unchecked: they rely on kind naming the event's real type.
std::string Line(const TrackEvent& e) {
  std::string d = " d=" + std::to_string(e.delta);
  switch (e.kind) {
    case EventKind::kTrackNumber:
      return "track" + d + " " +
             std::to_string(static_cast<const TrackNumberEvent&>(e).number);
    case EventKind::kChannel:
      return "channel" + d + " " +
             std::to_string(static_cast<const ChannelEvent&>(e).channel);
    case EventKind::kNote: {
      const auto& n = static_cast<const NoteEvent&>(e);
      return "note" + d + " dur=" + std::to_string(n.duration) +
             " n=" + std::to_string(n.note) +
             " v=" + std::to_string(n.velocity) +
             " src=" + std::to_string(n.sourceNote);
    }
    case EventKind::kControl: {
      const auto& c = static_cast<const ControlEvent&>(e);
      return "control" + d + " " + std::to_string(c.controller) + "=" +
             std::to_string(c.value);
    }
    case EventKind::kProgram:
      return "program" + d + " " +
             std::to_string(static_cast<const ProgramEvent&>(e).program);
    case EventKind::kPitchBend:
      return "bend" + d + " " +
             std::to_string(static_cast<const PitchBendEvent&>(e).value);
    case EventKind::kText:
      return "text" + d + " '" + static_cast<const TextEvent&>(e).text + "'";
    case EventKind::kTempo:
      return "tempo" + d + " " +
             std::to_string(
                 static_cast<const TempoEvent&>(e).microsecondsPerQuarter);
    case EventKind::kTimeSignature: {
      const auto& t = static_cast<const TimeSignatureEvent&>(e);
      // The denominator is held as a power of two, so 3/4 reads "3/2^2".
      return "timesig" + d + " " + std::to_string(t.numerator) + "/2^" +
             std::to_string(t.denominatorPower);
    }
    // A kind without a case, such as a nested track, still gives a line, so no element drops out
    // of a listing.
    default:
      return "kind " + std::to_string(static_cast<int>(e.kind)) + d;
  }
}

}  // namespace

std::vector<std::string> Listing(const Track& track) {
  std::vector<std::string> lines;
  for (const TrackEvent* e = track.head()->next; e != track.end(); e = e->next)
    lines.push_back(Line(*e));
  return lines;
}

}  // namespace vortan::test
