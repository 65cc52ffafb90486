/*
 * Each method makes one call of the same name on the wrapped folder, and results and exceptions
 * come back unchanged. Calls the inner folder makes on itself do not reach a wrapper's overrides.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/file_system.h"

namespace vortan {

// A folder that hands every call on to another one: a wrapper overrides
// only the calls it answers differently.
class ForwardingFolder : public Folder {
 public:
  // inner must not be null: every call dereferences it unchecked.
  explicit ForwardingFolder(std::unique_ptr<Folder> inner)
      : inner_(std::move(inner)) {}

  std::unique_ptr<FileHandle> CreateNew(const std::string& name,
                                        const std::string& like) override {
    return inner_->CreateNew(name, like);
  }
  void Remove(const std::string& name) override { inner_->Remove(name); }
  bool RemoveUnlessInUse(const std::string& name) override {
    return inner_->RemoveUnlessInUse(name);
  }
  void Rename(const std::string& from, const std::string& to) override {
    inner_->Rename(from, to);
  }
  LinkResult Link(const std::string& name, const std::string& to) override {
    return inner_->Link(name, to);
  }
  Occupant Examine(const std::string& name) override {
    return inner_->Examine(name);
  }
  // Folder's own version returns null, so without this override the wrapper would hide an inner
  // folder that can make unnamed files.
  std::unique_ptr<FileHandle> CreateUnnamed() override {
    return inner_->CreateUnnamed();
  }
  LinkResult NameUnnamed(FileHandle& file, const std::string& to) override {
    return inner_->NameUnnamed(file, to);
  }
  bool RemoveIfStill(FileHandle& file, const std::string& name) override {
    return inner_->RemoveIfStill(file, name);
  }
  std::vector<std::string> List() override { return inner_->List(); }
  // Folder's default of -1 would tell callers that entries are reached by their whole path.
  int descriptor() const override { return inner_->descriptor(); }
  std::string PathOf(const std::string& name) const override {
    return inner_->PathOf(name);
  }

 private:
  std::unique_ptr<Folder> inner_;
};

}  // namespace vortan
