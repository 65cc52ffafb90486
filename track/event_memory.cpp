#include "track/event_memory.h"

#include <new>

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

// A slab: the link to the slab made before it, then its blocks.
struct Slab {
  Slab* older;
};
constexpr size_t kSlabHead = kGranule;  // keeps the blocks aligned

// Plain data only, so that the per-thread instance needs no set-up or
// clean-up of its own: every access is a plain thread-local access.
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
    if (newest_ == nullptr || slabUsed_ + blockSize > kSlabSize) {
      newest_ = new (::operator new(kSlabSize)) Slab{newest_};
      slabUsed_ = kSlabHead;
    }
    void* block = reinterpret_cast<std::byte*>(newest_) + slabUsed_;
    slabUsed_ += blockSize;
    return block;
  }

  void Release() noexcept {
    for (FreeBlock*& list : free_) list = nullptr;
    while (newest_ != nullptr) {
      Slab* older = newest_->older;
      ::operator delete(newest_);
      newest_ = older;
    }
    slabUsed_ = 0;
  }

  FreeBlock* free_[kLargestPooled / kGranule];
  Slab* newest_;
  size_t slabUsed_;
  size_t live_;  // blocks handed out and not yet freed
};

constinit thread_local EventMemory memory{};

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
