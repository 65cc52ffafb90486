#include "io/listings_taken_once.h"

#include <algorithm>

#include "io/find_ignoring_case.h"
#include "io/forwarding_folder.h"

namespace vortan {
namespace {

// A folder whose names missing from its listing, in any case, are free.
class ListedFolder : public ForwardingFolder {
 public:
  ListedFolder(std::unique_ptr<Folder> inner,
               const std::vector<std::string>& listing)
      : ForwardingFolder(std::move(inner)), listing_(listing) {}

  Occupant Examine(const std::string& name) override {
    if (!std::binary_search(listing_.begin(), listing_.end(), name,
                            LessIgnoringCase))
      return Occupant::kNothing;
    return ForwardingFolder::Examine(name);
  }

 private:
  const std::vector<std::string>& listing_;
};

}  // namespace

void ListingsTakenOnce::VisitDirectory(
    const std::string& dir,
    const std::function<void(std::string_view)>& visit) {
  for (const std::string& name : Listing(dir)) visit(name);
}

std::unique_ptr<Folder> ListingsTakenOnce::OpenFolder(const std::string& dir) {
  std::unique_ptr<Folder> folder = inner_.OpenFolder(dir);
  // Folders reached by whole paths may find names in any case or by short
  // names, which a listing cannot tell; one that could not be listed (not
  // even "." showed) tells nothing.
  if (resultNames_ == ResultNames::kLookedUp || folder->descriptor() < 0)
    return folder;
  const std::vector<std::string>& listing = Listing(dir);
  if (listing.empty()) return folder;
  return std::make_unique<ListedFolder>(std::move(folder), listing);
}

const std::vector<std::string>& ListingsTakenOnce::Listing(
    const std::string& dir) {
  std::lock_guard lock(mutex_);
  auto [entry, isNew] = listings_.try_emplace(dir);
  std::vector<std::string>& listing = entry->second;
  if (isNew) {
    inner_.VisitDirectory(
        dir, [&](std::string_view name) { listing.emplace_back(name); });
    std::sort(listing.begin(), listing.end(), LessIgnoringCase);
  }
  return listing;
}

}  // namespace vortan
