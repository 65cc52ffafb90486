#include "io/listings_taken_once.h"

#include <algorithm>

#include "io/forwarding_folder.h"

namespace vortan {
namespace {

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool FoldedLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char x, char y) { return Folded(x) < Folded(y); });
}

// A folder whose names missing from its listing, in any case, are free.
class ListedFolder : public ForwardingFolder {
 public:
  ListedFolder(std::unique_ptr<Folder> inner,
               const std::vector<std::string>& listing)
      : ForwardingFolder(std::move(inner)), listing_(listing) {}

  Occupant Examine(const std::string& name) override {
    if (!std::binary_search(listing_.begin(), listing_.end(), name, FoldedLess))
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
    std::sort(listing.begin(), listing.end(), FoldedLess);
  }
  return listing;
}

}  // namespace vortan
