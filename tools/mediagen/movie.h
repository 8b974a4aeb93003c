// The intro movie "op2.mpg": frames drawn here, encoded to MPEG-1 by the ffmpeg command.
#pragma once

#include <functional>
#include <vector>

namespace mediagen {

std::vector<std::function<void()>> MovieJobs();

}  // namespace mediagen
