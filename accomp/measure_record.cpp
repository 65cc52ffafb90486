#include "accomp/measure_record.h"

namespace vortan {
namespace {

uint16_t DivideRoundingUp(int dividend, int divisor) {
  return static_cast<uint16_t>((dividend + divisor - 1) / divisor);
}

}  // namespace

void SetTimeSignature(MeasureRecord& measure, uint8_t numerator,
                      uint8_t denominator) {
  measure.numerator = numerator;
  measure.denominator = denominator;
  measure.beatCount = DivideRoundingUp(4 * numerator, denominator);
  measure.eighthCount = DivideRoundingUp(8 * numerator, denominator);
}

int32_t MeasureLength(const MeasureRecord& measure) {
  // Every measure gets a denominator when its time signature is resolved;
  // a record that never did counts as a quarter note.
  int32_t denominator = measure.denominator != 0 ? measure.denominator : 4;
  return (384 / denominator) * measure.numerator;
}

}  // namespace vortan
