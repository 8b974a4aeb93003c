// Screenshots for tests: the presented frames named by VANTORRA_SCREENSHOT_FRAMES are written as
// PNG files into VANTORRA_SCREENSHOT_DIR; VANTORRA_QUIT_AFTER_FRAMES ends the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"

namespace engine {

class ScreenshotPlan {
  public:
    // Reads the plan from the environment.
    ScreenshotPlan();
    // Whether presented frame `frame` (counted from 1) is to be written.
    bool Wants(uint64_t frame) const;
    std::string PathFor(uint64_t frame) const;
    // The frame after which the program reports itself closed; 0 for never.
    uint64_t QuitAfter() const { return quitAfter_; }

  private:
    std::vector<uint64_t> frames_;
    std::string folder_;
    uint64_t quitAfter_ = 0;
};

// Writes top-to-bottom RGBA pixels as an RGB PNG file; false on failure.
bool WritePng(const std::string& path, const Pixels& pixels);

}  // namespace engine
