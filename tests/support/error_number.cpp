/*
 * Runs an action and turns a thrown VortanError into its number for comparison.
 */
#include "tests/support/error_number.h"

#include "io/vortan_error.h"

namespace vortan::test {

int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const VortanError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace vortan::test
