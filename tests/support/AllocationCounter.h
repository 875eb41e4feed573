#pragma once

#include <cstddef>

namespace hl::test {

// Counts heap allocations made through operator new on this thread while a counter is alive.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    [[nodiscard]] std::size_t Count() const noexcept;
};

}  // namespace hl::test
