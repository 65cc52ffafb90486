#include "track/event_memory.h"

#include <cstdint>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace vortan {
namespace {

constexpr size_t kGranule = 8;  // block sizes are multiples of this
constexpr size_t kLargestPooled = 64;
constexpr size_t kSlabSize = 64 * 1024;
// Past this many slabs from the heap (1 MB), a thread takes slabs of 2 MB
// mapped with large pages where the system gives them: the first touch of
// a large page costs a small part of what its 512 small pages cost, and
// only long songs get that far.
constexpr int kHeapSlabs = 16;
constexpr size_t kLargeSlabSize = size_t{2} << 20;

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

// A slab: the link to the slab made before it and its size, then its
// blocks.
struct Slab {
  Slab* older;
  size_t size;
};
constexpr size_t kSlabHead = 2 * kGranule;  // keeps the blocks aligned
static_assert(sizeof(Slab) <= kSlabHead);

// A large slab on a boundary of its own size, advised to use large pages;
// null when it cannot be mapped (then the slab comes from the heap).
void* MapLargeSlab() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
  // Twice the size, then cut to the aligned part.
  size_t mapped = 2 * kLargeSlabSize;
  void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(area);
  size_t skip =
      (kLargeSlabSize - reinterpret_cast<uintptr_t>(start) % kLargeSlabSize) %
      kLargeSlabSize;
  char* slab = start + skip;
  if (skip != 0) munmap(start, skip);
  munmap(slab + kLargeSlabSize, mapped - skip - kLargeSlabSize);
  madvise(slab, kLargeSlabSize, MADV_HUGEPAGE);
  return slab;
#else
  return nullptr;
#endif
}

void FreeSlab(Slab* slab) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
  if (slab->size == kLargeSlabSize) {
    munmap(slab, kLargeSlabSize);
    return;
  }
#endif
  ::operator delete(slab);
}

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
    if (newest_ == nullptr || slabUsed_ + blockSize > newest_->size) {
      void* large = heapSlabs_ < kHeapSlabs ? nullptr : MapLargeSlab();
      if (large != nullptr) {
        newest_ = new (large) Slab{newest_, kLargeSlabSize};
      } else {
        newest_ = new (::operator new(kSlabSize)) Slab{newest_, kSlabSize};
        ++heapSlabs_;
      }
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
      FreeSlab(newest_);
      newest_ = older;
    }
    slabUsed_ = 0;
    heapSlabs_ = 0;
  }

  FreeBlock* free_[kLargestPooled / kGranule];
  Slab* newest_;
  size_t slabUsed_;
  size_t live_;  // blocks handed out and not yet freed
  int heapSlabs_;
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
