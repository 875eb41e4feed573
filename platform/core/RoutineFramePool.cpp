#include "platform/core/RoutineFramePool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace hl {

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kPooledClasses = 64;  // frames up to 4 KiB are pooled

struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kPooledClasses> gFreeLists{};

std::size_t ClassOf(std::size_t size) noexcept { return (size + kGranule - 1) / kGranule - 1; }
std::size_t BlockSize(std::size_t cls) noexcept { return (cls + 1) * kGranule; }

// Pooled frames never go back to the allocator, so the address sanitizer is told about them: a
// routine's frame read after it was destroyed shows up like any other use after free. The free
// list's link at the start of a block stays readable, so the leak checker still finds every block.
void PoisonFreeBlock(FreeNode* node, std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(node) + sizeof(FreeNode), size - sizeof(FreeNode));
#else
    (void)node;
    (void)size;
#endif
}

void UnpoisonBlock(FreeNode* node, std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(node, size);
#else
    (void)node;
    (void)size;
#endif
}
}  // namespace

namespace detail {

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kPooledClasses) return ::operator new(size);
    if (FreeNode* node = gFreeLists[cls]) {
        UnpoisonBlock(node, BlockSize(cls));
        gFreeLists[cls] = node->next;
        return node;
    }
    return ::operator new(BlockSize(cls));
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t cls = ClassOf(size);
    if (cls >= kPooledClasses) {
        ::operator delete(frame);
        return;
    }
    auto* node = static_cast<FreeNode*>(frame);
    node->next = gFreeLists[cls];
    gFreeLists[cls] = node;
    PoisonFreeBlock(node, BlockSize(cls));
}

}  // namespace detail

}  // namespace hl
