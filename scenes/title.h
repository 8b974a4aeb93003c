// The title menu: a 3D screen whose animated menu model shows four entries beside the title
// character, with an intro-movie branch before the menu. Also the scene clock and the input latch
// that the title shares with the stage select, and the 3D set that both scenes stand on.
#pragma once

#include <cstdint>

#include "shell/stopwatch.h"

enum MenuItem : int32_t {
    kMenuStart = 0,  // the opening event, then stage play
    kMenuStageSelect = 1,
    kMenuGallery = 2,
    kMenuQuit = 3,
};

// The title set's engine ids: the backdrop plane, the menu model, the stage select's world dial,
// round dial and stage panel, the title character, their light and the intro movie.
inline constexpr int kTitleBackdropObject = 459;
inline constexpr int kTitleMenuObject = 460;
inline constexpr int kWorldDialObject = 461;
inline constexpr int kRoundDialObject = 462;
inline constexpr int kStagePanelObject = 464;
inline constexpr int kTitleCharacterObject = 465;
inline constexpr int kTitleLight = 1;
inline constexpr int kTitleImage = 43;
inline constexpr int kIntroMovie = 1;
inline constexpr int kTitleMusic = 1;

// The highlighted entry, 0 to 3, and the entry before the last move.
extern int32_t g_MenuCursor;
extern int32_t g_MenuPrevCursor;
// A direction was acted on and has not been released yet; shared with the stage select.
extern uint8_t g_MenuInputLatch;
// The menu model's opening animation is still playing: no input is taken meanwhile.
extern uint8_t g_MenuOpening;
// A move animation of the menu model is playing and the frame on which it ends.
extern uint8_t g_MenuTransitionPlaying;
extern int32_t g_MenuTransitionEnd;
// Play the intro movie when the title is entered; cleared when it has ended. Nothing sets it.
extern uint8_t g_IntroMoviePending;
// Times the idle animation of the title and the stage select and the noise of the event scenes.
extern Stopwatch g_SceneClock;

// Start-up initialiser: constructs g_SceneClock cleared.
void InitSceneClock();

// Loads the title and stage-select models that are not loaded yet, turned like every loaded
// model, hidden and placed at their title positions.
void LoadTitleModels();
// Camera 0 before the title models, ambient white at 20 and light 1 in front of them; `farRange`
// is the camera's far clipping distance.
void SetUpTitleView(float farRange);
// The first frame of the menu model's move from `oldItem` to `newItem`, 0 when there is none.
int GetMenuMoveFirstFrame(int newItem, int oldItem);
// Starts the move animation from `oldItem` to `newItem` (five frames, played once), if any.
void PlayMenuMoveFrames(int newItem, int oldItem);
// Loops the five idle frames of the entry.
void LoopMenuIdleFrames(int item);
// Every 10 seconds of the scene clock the title character plays one of its two idle animations,
// with even odds, and the clock starts again.
void RunTitleIdleAnimation();
