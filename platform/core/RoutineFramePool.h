#pragma once

#include <cstddef>

namespace hl::detail {

// Coroutine frames come from size-classed free lists, so starting routines in a steady state
// reuses memory instead of allocating. Frames up to 4 KiB are pooled and never handed back to the
// allocator; larger ones go straight to it.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace hl::detail
