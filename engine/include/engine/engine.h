// Every engine operation the game calls.
#pragma once

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/files.h"
#include "engine/frame.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/lights.h"
#include "engine/maths.h"
#include "engine/movie.h"
#include "engine/objects.h"
#include "engine/particles.h"
#include "engine/sprites.h"
