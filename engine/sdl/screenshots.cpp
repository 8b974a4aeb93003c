/*
 * Reads a frame list, a folder and a quitting frame from the environment at construction, and
 * turns pixels into PNG files. The caller asks Wants about a frame, gets its file name from
 * PathFor and passes that with the pixels to WritePng.
 */
#include "screenshots.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace engine {

ScreenshotPlan::ScreenshotPlan() {
    if (const char* list = std::getenv("VANTORRA_SCREENSHOT_FRAMES")) {
        std::stringstream stream(list);
        std::string item;
        // Items that do not parse give 0 and are dropped, so "3,,x,10" leaves 3 and 10.
        while (std::getline(stream, item, ','))
            if (const uint64_t frame = std::strtoull(item.c_str(), nullptr, 10); frame > 0)
                frames_.push_back(frame);
    }
    const char* folder = std::getenv("VANTORRA_SCREENSHOT_DIR");
    // An empty variable counts as unset; otherwise the path would start at the root directory.
    folder_ = folder != nullptr && *folder != '\0' ? folder : ".";
    if (const char* quit = std::getenv("VANTORRA_QUIT_AFTER_FRAMES"))
        quitAfter_ = std::strtoull(quit, nullptr, 10);
}

bool ScreenshotPlan::Wants(uint64_t frame) const {
    return std::find(frames_.begin(), frames_.end(), frame) != frames_.end();
}

std::string ScreenshotPlan::PathFor(uint64_t frame) const {
    char name[64];
    std::snprintf(name, sizeof name, "/screenshot_%llu.png",
                  static_cast<unsigned long long>(frame));
    return folder_ + name;
}

bool WritePng(const std::string& path, const Pixels& pixels) {
    if (pixels.Empty()) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(pixels.width) * pixels.height * 3);
    // Drops alpha: the third pixel goes from bytes 8 to 10 into bytes 6 to 8.
    for (size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) {
        rgb[o] = pixels.rgba[i];
        rgb[o + 1] = pixels.rgba[i + 1];
        rgb[o + 2] = pixels.rgba[i + 2];
    }
    return stbi_write_png(path.c_str(), pixels.width, pixels.height, 3, rgb.data(),
                          pixels.width * 3) != 0;
}

}  // namespace engine
