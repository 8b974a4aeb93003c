#pragma once
// The live diagnostic report of this Linux machine, gathered from /proc, /sys, statvfs, uname,
// the processor identification instruction and the environment.
#include <memory>

#include "compat/dxdiag_tree.h"

std::shared_ptr<const DxDiagNode> BuildLinuxDxDiagReport(const DXDIAG_INIT_PARAMS& params);
