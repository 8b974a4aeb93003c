// The stage-clear screen: the clear banner, the victory pose and cheer, the HUD, the particle
// wind-down, and confirm to play the stage again.
#pragma once

#include "stage/stage_flow.h"
