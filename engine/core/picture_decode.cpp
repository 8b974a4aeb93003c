// Pictures decoded with stb_image, which is compiled into this file so that it allocates within
// what each picture's declared size needs (core/picture_memory.h). This file is built without the
// undefined-behaviour checks (engine/CMakeLists.txt): stb_image copies zero bytes to or from a
// null pointer, harmless yet reported; the address checks stay.
#include <limits>
#include <new>

#include "core/loaders.h"
#include "core/picture_memory.h"
#include "engine/files.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_MALLOC(size) engine::picture_memory::Allocate(size)
#define STBI_REALLOC(block, size) engine::picture_memory::Reallocate(block, size)
#define STBI_FREE(block) engine::picture_memory::Free(block)
#include <stb_image.h>

namespace engine {
namespace {

// Reading a header takes little: the GIF reader's state is the largest, some 30 KB.
constexpr size_t kPictureHeaderBudget = 1u << 20;
// A decode may take this much per declared pixel: twice what the hungriest kind needs, a PNG of
// 16 bits a channel, which holds its inflated rows, the picture at 16 bits and the converted
// picture at once (between 12 and 16 bytes a pixel, measured).
constexpr size_t kPictureDecodeBytesPerPixel = 32;
// ... and this much per byte of the file, for the compressed stream gathered from its chunks
// into a buffer that grows by doubling.
constexpr size_t kPictureDecodeBytesPerFileByte = 4;

// The pixels the picture declares, 0 when its header can't be read or declares more than the
// engine decodes.
uint64_t DeclaredPixels(std::span<const uint8_t> file) {
    const picture_memory::Budget budget(kPictureHeaderBudget);
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height,
                              &channels) == 0)
        return 0;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return 0;
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    return pixels <= kMaxPicturePixels ? pixels : 0;
}

}  // namespace

bool LoadPictureFile(const std::string& path, Pixels& out) {
    const auto file = ReadFileBytes(path, kMaxPictureFileBytes);
    return file && DecodePicture(*file, out);
}

bool DecodePicture(std::span<const uint8_t> file, Pixels& out) {
    if (file.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    const uint64_t pixels = DeclaredPixels(file);
    if (pixels == 0) return false;
    const picture_memory::Budget budget(kPictureHeaderBudget +
                                        pixels * kPictureDecodeBytesPerPixel +
                                        file.size() * kPictureDecodeBytesPerFileByte);
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                                &height, &channels, 4);
    if (data == nullptr) return false;
    bool decoded = true;
    try {
        out.rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
        out.width = width;
        out.height = height;
    } catch (const std::bad_alloc&) {
        decoded = false;
    }
    stbi_image_free(data);
    return decoded;
}

}  // namespace engine
