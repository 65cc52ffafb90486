#pragma once

#include <cstddef>

namespace vortan {

// Memory for track events. A conversion makes and destroys hundreds of
// thousands of small events, and the general heap is slow at that: it
// sorts and merges the freed blocks again and again. Events of up to 64
// bytes come instead from free lists of equal-sized blocks cut from large
// slabs. Every thread has its own lists, so an event must be destroyed on
// the thread that made it, before that thread ends. The slabs go back to
// the heap whenever the thread's last event is destroyed.
void* AllocateEventMemory(size_t size);
void FreeEventMemory(void* memory, size_t size) noexcept;

}  // namespace vortan
