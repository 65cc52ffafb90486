#include "track/event_memory.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace vortan {
namespace {

constexpr size_t kGranule = 8;  // block sizes are multiples of this
constexpr size_t kLargestPooled = 64;
constexpr size_t kSlabSize = 64 * 1024;

// Under the address sanitizer every event has heap memory of its own, so
// that a use after destruction is still caught.
#if defined(__SANITIZE_ADDRESS__)  // gcc
#define VORTAN_ADDRESS_SANITIZER
#elif defined(__has_feature)  // clang
#if __has_feature(address_sanitizer)
#define VORTAN_ADDRESS_SANITIZER
#endif
#endif

#ifdef VORTAN_ADDRESS_SANITIZER
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};

class EventMemory {
 public:
  void* Allocate(size_t size) {
    FreeBlock*& list = free_[SizeClass(size)];
    void* memory = list;
    if (list != nullptr) {
      list = list->next;
    } else {
      memory = Carve(BlockSize(size));
    }
    ++live_;
    return memory;
  }

  void Free(void* memory, size_t size) noexcept {
    FreeBlock*& list = free_[SizeClass(size)];
    list = new (memory) FreeBlock{list};
    if (--live_ == 0) Release();
  }

 private:
  static size_t SizeClass(size_t size) { return (size - 1) / kGranule; }
  static size_t BlockSize(size_t size) {
    return (SizeClass(size) + 1) * kGranule;
  }

  // A block never used before, from the end of the newest slab.
  void* Carve(size_t blockSize) {
    if (slabs_.empty() || slabUsed_ + blockSize > kSlabSize) {
      // Left uninitialised, as make_unique_for_overwrite would (which not
      // every standard library has yet).
      slabs_.push_back(std::unique_ptr<std::byte[]>(new std::byte[kSlabSize]));
      slabUsed_ = 0;
    }
    void* block = slabs_.back().get() + slabUsed_;
    slabUsed_ += blockSize;
    return block;
  }

  void Release() noexcept {
    free_.fill(nullptr);
    slabs_.clear();
    slabUsed_ = 0;
  }

  std::array<FreeBlock*, kLargestPooled / kGranule> free_{};
  std::vector<std::unique_ptr<std::byte[]>> slabs_;
  size_t slabUsed_ = 0;
  size_t live_ = 0;  // blocks handed out and not yet freed
};

thread_local EventMemory memory;

}  // namespace

void* AllocateEventMemory(size_t size) {
  if (!kPooled || size > kLargestPooled) return ::operator new(size);
  return memory.Allocate(size);
}

void FreeEventMemory(void* block, size_t size) noexcept {
  if (!kPooled || size > kLargestPooled) return ::operator delete(block);
  memory.Free(block, size);
}

}  // namespace vortan
