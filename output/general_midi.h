#pragma once

#include <cstdint>

namespace vortan {

// The General MIDI name of program 0-127 ("Alto Sax" for 65); "" above.
const char* GeneralMidiName(uint8_t program);

}  // namespace vortan
