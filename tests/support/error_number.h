#pragma once

#include <functional>

namespace vortan::test {

// The number of the VortanError that action throws; 0 when it throws none.
int ErrorNumberOf(const std::function<void()>& action);

}  // namespace vortan::test
