/*
 * Builds the events whose fields are derived from the constructor arguments: cut text, a tempo as
 * a quarter-note length, a denominator as an exponent.
 */
#include "track/track_event.h"

#include <cmath>

namespace vortan {

TextEvent::TextEvent(int32_t delta, std::string text)
    : TrackEvent(delta, 0, EventKind::kText), text(std::move(text)) {
  // The parameter hides the member and is already moved from, so this-> is needed.
  if (this->text.size() > 255) this->text.resize(255);
}

// 120 beats per minute give 500000; even 1 gives 60000000, which fits int32_t.
TempoEvent::TempoEvent(int32_t delta, uint8_t beatsPerMinute)
    : TrackEvent(delta, 0, EventKind::kTempo),
      // 0 beats per minute has no tempo; 0 keeps the division away.
      microsecondsPerQuarter(beatsPerMinute == 0
                                 ? 0
                                 : static_cast<int32_t>(std::lround(
                                       60000000.0 / beatsPerMinute))) {}

namespace {

uint8_t HalvingsOf(uint8_t denominator) {
  uint8_t power = 0;
  // 8 goes to 4, 2, 1 and gives 3; 6 goes to 3, 1 and gives 2, like 4; 0 and 1 give 0.
  while (denominator > 1) {
    denominator /= 2;
    ++power;
  }
  return power;
}

}  // namespace

TimeSignatureEvent::TimeSignatureEvent(int32_t delta, uint8_t numerator,
                                       uint8_t denominator)
    : TrackEvent(delta, 0, EventKind::kTimeSignature),
      numerator(numerator),
      denominatorPower(HalvingsOf(denominator)),
      clocksPerClick(24),
      thirtySecondsPerQuarter(8) {}

}  // namespace vortan
