// Memory for views by size. A chart makes its thousands of bars and labels
// one after another; taking each from malloc's general path was nearly half
// the time it took to make them. Each size has a BlockPool of its own, kept
// for the program's life. Kit-internal.
#pragma once

#include <cstddef>

namespace kit {

// Under AddressSanitizer (GCC's macro, clang's feature test) every view
// comes from the global heap, so that a view used after its deletion is
// still reported.
#if defined(__SANITIZE_ADDRESS__)
#define KIT_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(KIT_UNDER_ADDRESS_SANITIZER)
constexpr bool kPoolsViews = false;
#else
constexpr bool kPoolsViews = true;
#endif

void* allocate_view(size_t size);
// size: the size the view was allocated with.
void release_view(void* view, size_t size);

} // namespace kit
