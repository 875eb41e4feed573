/*
 * Trims the heap on request under glibc; elsewhere the call does nothing.
 */
#include "platform/core/Application.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hl {

void Application::CollectGarbage() noexcept {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace hl
