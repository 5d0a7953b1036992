#include "text/memory_use.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tw {

void HandLargeBuffersBack() {
#if defined(__GLIBC__)
  // A fixed threshold also stops the library from raising it when a large
  // buffer is freed.
  constexpr int kLargeBuffer = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargeBuffer);
#endif
}

}  // namespace tw
