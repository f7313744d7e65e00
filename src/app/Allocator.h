#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cs {

// glibc raises its mmap threshold each time a large block is freed, up to that block's size, so
// the large blocks of later scene loads come from the main heap and leave free holes there: the
// soak's menus and missions kept 2.2 MB more resident after 100 rounds (6,400 loads) than after
// the first, with the same memory in use. A fixed threshold gives every block of 128 KiB or more
// its own mapping, returned when it is freed.
inline void keep_large_blocks_apart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace cs
