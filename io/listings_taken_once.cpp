#include "io/listings_taken_once.h"

namespace vortan {

void ListingsTakenOnce::VisitDirectory(
    const std::string& dir,
    const std::function<void(std::string_view)>& visit) {
  for (const std::string& name : Listing(dir)) visit(name);
}

const std::vector<std::string>& ListingsTakenOnce::Listing(
    const std::string& dir) {
  std::lock_guard lock(mutex_);
  auto [entry, isNew] = listings_.try_emplace(dir);
  std::vector<std::string>& listing = entry->second;
  if (isNew) {
    inner_.VisitDirectory(
        dir, [&](std::string_view name) { listing.emplace_back(name); });
  }
  return listing;
}

}  // namespace vortan
