// The actor loop of stage play: items spin, actors turn in place and walk the grid with snapping
// to the cell centres, the heroine reads her controls, transforms, digs, deepens and fills holes,
// and every actor's contacts are settled at the end of its turn. Also the direction input that
// the menus share and the delayed facing that the enemies see.
#pragma once

#include <cstdint>

#include "stage/maze.h"

// A facing change of the heroine waits out its 300 ms before g_PlayerFacing follows it.
extern uint8_t g_FacingPending;
// Spin of the transformation emitter in whole degrees; never reset.
extern int32_t g_ParticleSpin;
// The dig button has been released since the last closing fill or full deepening; stage start
// sets it.
extern uint8_t g_DigButtonLatch;
// Engine time in ms of the last dig start, deepening or filling.
extern int32_t g_LastHoleAction;
// The heroine is filling the hole g_WorkingHoleIndex; stage start clears it.
extern uint8_t g_WorkingOnHole;
extern int32_t g_WorkingHoleIndex;

// The direction input 0 to 4 from the joystick axes, the arrow keys and the numeric pad, read
// afresh: the first of up, down, left, right that holds, else kDirNone.
Direction ReadDirectionInput();
// Debounces the heroine's facing: g_PlayerFacing takes her model angle 300 ms (or the first frame
// after) after a change was first seen.
void TrackPlayerFacing(int angle);
// One pass over the actor table (step 5 of the stage step); stands still while the READY banner
// shows. Returns true when the heroine's death ended the frame (game over was entered or the
// stage was started over): the stage step must return at once.
bool RunActorLoop();
