#include "core/picture_memory.h"

#include <cstdlib>
#include <limits>

namespace engine::picture_memory {
namespace {

// What the decode on this thread may still allocate.
thread_local size_t t_left = 0;

// Each block keeps its size in front of it, so that freeing gives the bytes back.
struct alignas(std::max_align_t) Header {
    size_t size;
};

constexpr size_t kLargestBlock = std::numeric_limits<size_t>::max() - sizeof(Header);

}  // namespace

void* Allocate(size_t size) {
    if (size > t_left || size > kLargestBlock) return nullptr;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (header == nullptr) return nullptr;
    header->size = size;
    t_left -= size;
    return header + 1;
}

void* Reallocate(void* block, size_t size) {
    if (block == nullptr) return Allocate(size);
    Header* header = static_cast<Header*>(block) - 1;
    const size_t old = header->size;
    if ((size > old && size - old > t_left) || size > kLargestBlock) return nullptr;
    auto* moved = static_cast<Header*>(std::realloc(header, sizeof(Header) + size));
    if (moved == nullptr) return nullptr;
    moved->size = size;
    t_left = t_left + old - size;
    return moved + 1;
}

void Free(void* block) {
    if (block == nullptr) return;
    Header* header = static_cast<Header*>(block) - 1;
    t_left += header->size;
    std::free(header);
}

Budget::Budget(size_t bytes) : previous_(t_left) {
    t_left = bytes;
}

Budget::~Budget() {
    t_left = previous_;
}

}  // namespace engine::picture_memory
