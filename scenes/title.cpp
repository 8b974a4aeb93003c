#include "scenes/title.h"

#include <algorithm>

#include "engine/engine.h"
#include "scenes/scene_input.h"
#include "scenes/scenes.h"
#include "shell/assets.h"
#include "shell/fades.h"
#include "shell/random.h"
#include "shell/scene.h"

int32_t g_MenuCursor = kMenuStart;
int32_t g_MenuPrevCursor = kMenuStart;
uint8_t g_MenuInputLatch = 0;
uint8_t g_MenuOpening = 0;
uint8_t g_MenuTransitionPlaying = 0;
int32_t g_MenuTransitionEnd = 0;
uint8_t g_IntroMoviePending = 0;
Stopwatch g_SceneClock;

void InitSceneClock() {
    g_SceneClock = Stopwatch();
}

namespace {

[[maybe_unused]] const bool kSceneClockBuilt = (InitSceneClock(), true);

constexpr int kHeroineModel = 2;
constexpr int kMenuOpeningLastFrame = 30;
constexpr int kMenuMoveFrames = 5;
constexpr uint32_t kIdleAnimationIntervalMs = 10000;

// First frame of the menu model's move animation, by old and new entry; 0 plays nothing.
constexpr int kMenuMoveFirstFrame[4][4] = {
    {31, 41, 0, 0},
    {91, 0, 51, 0},
    {0, 81, 0, 61},
    {0, 0, 71, 0},
};
// First frame of each entry's idle loop.
constexpr int kMenuIdleFirstFrame[4] = {36, 46, 56, 66};

struct TitleModel {
    int object;
    const char* path;
    float y, z;  // title position; x is 0
};

// The models of the title and the stage select come with the media set under "media\menu\".
constexpr TitleModel kTitleModels[] = {
    {kTitleBackdropObject, "media\\menu\\backplane.x", 0.0f, 1000.0f},
    {kTitleMenuObject, "media\\menu\\menu.x", 0.0f, 1000.0f},
    {kWorldDialObject, "media\\menu\\worlddial.x", -1.5f, 999.0f},
    {kRoundDialObject, "media\\menu\\rounddial.x", -1.5f, 999.0f},
    {kStagePanelObject, "media\\menu\\stagepanel.x", -1.5f, 999.0f},
    {kTitleCharacterObject, "media\\menu\\titlechara.x", 0.0f, 1000.0f},
};

void ShowMenuSet() {
    ShowObject(kTitleBackdropObject);
    ShowObject(kTitleCharacterObject);
    ShowObject(kTitleMenuObject);
}

void PlayMenuOpening() {
    PlayObjectFrames(kTitleMenuObject, 1, kMenuOpeningLastFrame);
    PlayObjectFrames(kTitleCharacterObject, 1, 5);
}

void StartIntroMovie() {
    LoadImageWithFallback("media\\black.png", kTitleImage, 1);
    TextureObject(kTitleBackdropObject, kTitleImage);
    LoadAnimation("media\\op2.mpg", kIntroMovie);
    PlayAnimationToImage(kIntroMovie, kTitleImage, 0, 0, 800, 600);
    ShowObject(kTitleBackdropObject);
}

void StartMenu(int playMusic) {
    ShowObject(kTitleCharacterObject);
    SetObjectFrame(kTitleMenuObject, 0);
    ShowObject(kTitleBackdropObject);
    if (g_ScreenFadedOut != 0) FadeInImage(0);
    ShowObject(kTitleMenuObject);
    PlayMenuOpening();
    if (playMusic != 0) LoopMusic(kTitleMusic);
}

// Once the movie is over the title picture goes on the backdrop and the menu opens. A movie that
// could not be loaded counts as over, so the title never waits on it.
void FinishIntroMovie() {
    if (g_IntroMoviePending == 0) return;
    if (IsAnimationLoaded(kIntroMovie) != 0 && IsAnimationPlaying(kIntroMovie) != 0) return;
    DeleteAnimation(kIntroMovie);
    LoadImageWithFallback("media\\menu\\タイトルバック.png", kTitleImage, 1);
    TextureObject(kTitleBackdropObject, kTitleImage);
    ShowMenuSet();
    PlayMenuOpening();
    LoopMusic(kTitleMusic);
    g_SceneClock.Reset();
    g_IntroMoviePending = 0;
}

// False while the menu model's opening is still playing: no input is taken then. Without a menu
// model there is no opening to wait for, so the menu still answers.
bool IsMenuReady() {
    if (g_MenuOpening != 0) {
        if (IsObjectLoaded(kTitleMenuObject) != 0 &&
            GetObjectFrame(kTitleMenuObject) < kMenuOpeningLastFrame) {
            return false;
        }
        g_MenuOpening = 0;
        PlayMenuMoveFrames(g_MenuCursor, g_MenuPrevCursor);
        if (g_AfterGameOver != 0) {
            // After a game over the highlight walks on to the stage select before input is read.
            g_MenuCursor += 1;
            PlayMenuMoveFrames(g_MenuCursor, g_MenuCursor - 1);
            while (IsObjectPlaying(kTitleMenuObject) != 0)
                Sync();
        }
        return true;
    }
    if (g_MenuTransitionPlaying != 0 &&
        static_cast<int>(GetObjectFrame(kTitleMenuObject)) == g_MenuTransitionEnd) {
        g_MenuTransitionPlaying = 0;
        LoopMenuIdleFrames(g_MenuCursor);
    }
    return true;
}

void MoveMenuCursor(int step) {
    g_MenuPrevCursor = g_MenuCursor;
    g_MenuCursor = std::clamp(g_MenuCursor + step, static_cast<int32_t>(kMenuStart),
                              static_cast<int32_t>(kMenuQuit));
    g_MenuInputLatch = 1;
    // Up on the start entry stays there without replaying the first highlight.
    if (g_MenuCursor == kMenuStart && g_MenuPrevCursor == kMenuStart) return;
    PlayMenuMoveFrames(g_MenuCursor, g_MenuPrevCursor);
}

// Up and down move the highlight once per press; left and right leave even the latch alone.
void ReadMenuDirection() {
    if (const int step = ReadLatchedMenuStep(); step != 0) MoveMenuCursor(step);
}

void ConfirmMenuEntry() {
    if (!IsConfirmDown()) return;
    switch (g_MenuCursor) {
        case kMenuStart:
            StopMusic(kTitleMusic);
            FadeOutScreen();
            SetScene(kSceneOpening);
            break;
        case kMenuStageSelect:
            SetScene(kSceneStageSelect);
            break;
        case kMenuGallery:
            SetScene(kSceneGallery);
            break;
        case kMenuQuit:
            SetScene(kSceneQuit);
            break;
        default:
            break;
    }
}

}  // namespace

void LoadTitleModels() {
    for (const TitleModel& model : kTitleModels) {
        if (IsObjectLoaded(model.object) != 0) continue;
        LoadObject(model.path, model.object);
        RotateObject(model.object, 90, 180, 0);
        HideObject(model.object);
        PositionObject(model.object, 0, model.y, model.z);
    }
}

void SetUpTitleView(float farRange) {
    PositionCamera(0, 0, 1005.4f);
    PointCamera(0, 0, 1000);
    SetCameraRange(1, farRange);
    SetAmbientLightColor(MakeRgb(255, 255, 255));
    SetAmbientLight(20);
    MakeLight(kTitleLight);
    PositionLight(kTitleLight, 0, 0, 1020);
}

int GetMenuMoveFirstFrame(int newItem, int oldItem) {
    if (newItem < kMenuStart || newItem > kMenuQuit || oldItem < kMenuStart || oldItem > kMenuQuit)
        return 0;
    return kMenuMoveFirstFrame[oldItem][newItem];
}

void PlayMenuMoveFrames(int newItem, int oldItem) {
    const int first = GetMenuMoveFirstFrame(newItem, oldItem);
    if (first == 0) return;
    PlayObjectFrames(kTitleMenuObject, first, first + kMenuMoveFrames - 1);
    g_MenuTransitionPlaying = 1;
    g_MenuTransitionEnd = first + kMenuMoveFrames - 1;
}

void LoopMenuIdleFrames(int item) {
    if (item < kMenuStart || item > kMenuQuit) return;
    const int first = kMenuIdleFirstFrame[item];
    LoopObjectFrames(kTitleMenuObject, first, first + kMenuMoveFrames - 1);
}

void RunTitleIdleAnimation() {
    if (g_SceneClock.GetElapsed() < kIdleAnimationIntervalMs) return;
    if (GetRandom(1) == 1) {
        PlayObjectFrames(kTitleCharacterObject, 10, 80);
    } else {
        PlayObjectFrames(kTitleCharacterObject, 90, 260);
    }
    g_SceneClock.Reset();
}

void EnterTitle(int playMusic) {
    LoadTitleModels();
    SetUpTitleView(100);
    g_MenuInputLatch = 0;
    g_MenuTransitionPlaying = 0;
    g_MenuOpening = 1;
    g_MenuCursor = kMenuStart;
    g_MenuPrevCursor = kMenuStart;
    if (playMusic != 0) {
        if (GetMusicExist(kTitleMusic) != 0) DeleteMusic(kTitleMusic);
        LoadMusic("media\\bgm\\title.mp3", kTitleMusic);
    }
    if (IsObjectLoaded(kHeroineModel) != 0) HideObject(kHeroineModel);
    if (g_IntroMoviePending != 0) {
        StartIntroMovie();
    } else {
        StartMenu(playMusic);
    }
    g_SceneClock.Reset();
}

void RunTitleStep() {
    FinishIntroMovie();
    if (!IsMenuReady()) return;
    ReadMenuDirection();
    ConfirmMenuEntry();
    RunTitleIdleAnimation();
}

void LeaveTitle() {
    DeleteLight(kTitleLight);
    HideObject(kTitleBackdropObject);
    HideObject(kTitleCharacterObject);
    HideObject(kTitleMenuObject);
    SetAmbientLight(60);
}
