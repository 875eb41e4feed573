#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace app {

// A 64-bit FNV-1a digest of plain values, for telling whether what a frame would draw is what the
// last one drew. Equal inputs give equal digests; different ones almost never collide.
struct Digest {
    std::uint64_t value = 14695981039346656037ull;

    void Bytes(const void* data, std::size_t size) noexcept {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) noexcept {
        static_assert(std::is_trivially_copyable_v<T>, "add the fields of a type with padding one by one");
        Bytes(&v, sizeof(v));
    }
};

}  // namespace app
