// FNV-1a, the one hash the backend keys its shared GPU copies and draw looks by.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr uint64_t kHashStart = 1469598103934665603ull;

// Chains `bytes` bytes at `data` onto `hash`.
inline uint64_t HashBytes(const void* data, size_t bytes, uint64_t hash = kHashStart) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// Chains the bytes of `value`, a plain value, onto `hash`.
template <typename T>
uint64_t HashValue(const T& value, uint64_t hash) {
    return HashBytes(&value, sizeof value, hash);
}

}  // namespace engine
