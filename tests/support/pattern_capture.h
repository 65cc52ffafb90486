#pragma once

#include "tests/support/capture_builder.h"

namespace vortan::test {

using encoder::PatternCapture;

}  // namespace vortan::test
