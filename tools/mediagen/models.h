// The 3D models of the media set.
#pragma once

#include <functional>
#include <vector>

namespace mediagen {

// The jobs that write every model under media/ (their textures come with the pictures).
std::vector<std::function<void()>> ModelJobs();

}  // namespace mediagen
