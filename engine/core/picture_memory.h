// The allocator of the picture decoder (core/picture_decode.cpp). stb_image trusts what a file
// says: a PNG chunk whose length runs past the end of the file, or a compressed stream that
// inflates past the picture's size, makes it grow a buffer to that size (gigabytes for a 14 KB
// file) before it finds the data missing. Its allocations come here, where each thread's decode
// has a budget: an allocation past it fails, and so does the decode.
#pragma once

#include <cstddef>

namespace engine::picture_memory {

void* Allocate(size_t size);
void* Reallocate(void* block, size_t size);
void Free(void* block);

// Gives the decodes on this thread `bytes` to allocate, all blocks at once, for the life of the
// object.
class Budget {
  public:
    explicit Budget(size_t bytes);
    ~Budget();
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

  private:
    size_t previous_;
};

}  // namespace engine::picture_memory
