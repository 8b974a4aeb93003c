/*
 * Plays the opening, the ending and the intermissions between stages as lists of pages, each page
 * a picture with a strip of dialogue and an optional box over part of that strip. An event set
 * ties image files, music and pages together. Entering a scene resets the shared page index, loads
 * the set and fades in; each step then draws the current page, reads input and lays noise on top;
 * leaving fades out and frees the media. The sets reuse the same image ids, so one must be left
 * before another is entered.
 */
#include "scenes/events.h"

#include "engine/engine.h"
#include "scenes/scene_input.h"
#include "scenes/scenes.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/fades.h"
#include "shell/save_data.h"
#include "shell/scene.h"

// Index into the running scene's page list. Any value outside the list ends the scene at the next
// step, which is how both the last page turn and a skip work.
int32_t g_EventPage = 0;
// 1 from a page turn until confirm is seen released, so holding the key turns one page rather than
// one per frame.
uint8_t g_EventPageLatch = 0;

namespace {

constexpr int kEventMusic = 2;
constexpr int kFirstPicture = 44;
constexpr int kFirstEventImage = 44;
// The range takes in the two noise images as well, so the loop in DeleteEventMedia frees them
// along with the set.
constexpr int kLastEventImage = 58;
constexpr int kNoiseA = 57;
constexpr int kNoiseB = 58;
constexpr int kDialogueTop = 499;
constexpr uint32_t kNoisePeriodMs = 400;
constexpr int kNone = kNoDialogueBox;

struct EventFile {
    int image;
    const char* path;
};

// Each picture and dialogue id in `pages` must have an entry in `files`, since nothing else loads
// them.
struct EventSet {
    std::span<const EventFile> files;
    const char* music;
    std::span<const EventPage> pages;
};

// Each entry is picture, dialogue, box top. Entries that repeat a dialogue with a lower box
// uncover it bit by bit: 47 pasted at y 499 shows down to 530, then down to 560, then whole.
constexpr EventPage kOpeningPages[] = {
    {44, 47, 530},   {44, 47, 560},   {44, 47, kNone}, {45, 48, kNone}, {46, 49, 530},
    {46, 49, 560},   {46, 49, kNone}, {46, 50, 530},   {46, 50, kNone}, {46, 51, kNone},
    {46, 52, kNone}, {46, 53, 560},   {46, 53, kNone}, {46, 54, 530},   {46, 54, kNone},
    {46, 55, 560},   {46, 55, kNone}, {46, 56, kNone},
};

constexpr EventPage kEndingPages[] = {
    {44, 47, 530},   {44, 47, 560},   {44, 47, kNone}, {44, 48, 530},   {44, 48, 560},
    {44, 48, kNone}, {44, 49, 530},   {44, 49, 560},   {44, 49, kNone}, {45, 50, 539},
    {45, 50, 569},   {45, 50, kNone}, {45, 51, 530},   {45, 51, 560},   {45, 51, kNone},
    {46, 52, 532},   {46, 52, kNone}, {46, 53, 530},   {46, 53, kNone}, {46, 54, 530},
    {46, 54, kNone}, {46, 55, 530},   {46, 55, kNone}, {46, 56, 560},   {46, 56, kNone},
};

constexpr EventPage kIntermissionPagesA[] = {
    {44, 47, 530}, {44, 47, kNone}, {44, 48, 560},   {44, 48, kNone},
    {44, 49, 530}, {44, 49, 560},   {44, 49, kNone}, {45, 50, 530},
    {45, 50, 560}, {45, 50, kNone}, {45, 51, kNone},
};

constexpr EventPage kIntermissionPagesB[] = {
    {44, 47, 530}, {44, 47, kNone}, {44, 48, kNone}, {44, 49, 530}, {44, 49, kNone}, {45, 50, 530},
    {45, 50, 560}, {45, 50, kNone}, {45, 51, 530},   {45, 51, 560}, {45, 51, kNone},
};

constexpr EventPage kIntermissionPagesC[] = {
    {44, 47, 530},
    {44, 47, 560},
    {44, 47, kNone},
    {45, 48, kNone},
};

constexpr EventFile kOpeningFiles[] = {
    {44, "media\\event\\オープニング1.png"}, {45, "media\\event\\オープニング2.png"},
    {46, "media\\event\\オープニング3.png"}, {47, "media\\event\\台詞OP1_1.png"},
    {48, "media\\event\\台詞OP2_1.png"},     {49, "media\\event\\台詞OP3_1.png"},
    {50, "media\\event\\台詞OP3_2.png"},     {51, "media\\event\\台詞OP3_3.png"},
    {52, "media\\event\\台詞OP3_4.png"},     {53, "media\\event\\台詞OP3_5.png"},
    {54, "media\\event\\台詞OP3_6.png"},     {55, "media\\event\\台詞OP3_7.png"},
    {56, "media\\event\\台詞OP3_8.png"},
};

constexpr EventFile kEndingFiles[] = {
    {44, "media\\event\\エンディング1.png"}, {45, "media\\event\\エンディング2.png"},
    {46, "media\\event\\エンディング3.png"}, {47, "media\\event\\台詞ED1_1.png"},
    {48, "media\\event\\台詞ED1_2.png"},     {49, "media\\event\\台詞ED1_3.png"},
    {50, "media\\event\\台詞ED2_1.png"},     {51, "media\\event\\台詞ED2_2.png"},
    {52, "media\\event\\台詞ED3_1.png"},     {53, "media\\event\\台詞ED3_2.png"},
    {54, "media\\event\\台詞ED3_3.png"},     {55, "media\\event\\台詞ED3_4.png"},
    {56, "media\\event\\台詞ED3_5.png"},
};

constexpr EventFile kIntermissionFilesA[] = {
    {44, "media\\event\\インターミッションA1.png"}, {45, "media\\event\\インターミッションA2.png"},
    {47, "media\\event\\台詞IM_A1_1.png"},          {48, "media\\event\\台詞IM_A1_2.png"},
    {49, "media\\event\\台詞IM_A1_3.png"},          {50, "media\\event\\台詞IM_A2_1.png"},
    {51, "media\\event\\台詞IM_A2_2.png"},
};

constexpr EventFile kIntermissionFilesB[] = {
    {44, "media\\event\\インターミッションB1.png"}, {45, "media\\event\\インターミッションB2.png"},
    {47, "media\\event\\台詞IM_B1_1.png"},          {48, "media\\event\\台詞IM_B1_2.png"},
    {49, "media\\event\\台詞IM_B1_3.png"},          {50, "media\\event\\台詞IM_B2_1.png"},
    {51, "media\\event\\台詞IM_B2_2.png"},
};

// This set stops at dialogue 48, so ids 49 to 51 stay unloaded here, unlike in sets A and B.
constexpr EventFile kIntermissionFilesC[] = {
    {44, "media\\event\\インターミッションC1.png"},
    {45, "media\\event\\インターミッションC2.png"},
    {47, "media\\event\\台詞IM_C1_1.png"},
    {48, "media\\event\\台詞IM_C2_1.png"},
};

constexpr EventSet kOpening{kOpeningFiles, "media\\bgm\\demobgm01.mp3", kOpeningPages};
constexpr EventSet kEnding{kEndingFiles, "media\\bgm\\edbgm.mp3", kEndingPages};
constexpr EventSet kIntermissionA{kIntermissionFilesA, "media\\bgm\\demobgm01.mp3",
                                  kIntermissionPagesA};
constexpr EventSet kIntermissionB{kIntermissionFilesB, "media\\bgm\\demobgm02.mp3",
                                  kIntermissionPagesB};
constexpr EventSet kIntermissionC{kIntermissionFilesC, "media\\bgm\\demobgm02.mp3",
                                  kIntermissionPagesC};

// The intermission set of a stage index, or nullptr above 15.
const EventSet* FindIntermissionSet(int32_t stageIndex) {
    // The cast turns a negative index into a huge one, so -1 fails each test below and yields
    // nullptr instead of set A.
    const uint32_t index = static_cast<uint32_t>(stageIndex);
    if (index <= 5) return &kIntermissionA;
    if (index <= 10) return &kIntermissionB;
    if (index <= 15) return &kIntermissionC;
    return nullptr;
}

void LoadEventFiles(std::span<const EventFile> files) {
    for (const EventFile& file : files)
        LoadImageWithFallback(file.path, file.image, 1);
}

// Without this reset a scene would start on the page index the previous one ended with, which lies
// outside a list after a skip, and could finish at once.
void StartEventPages() {
    g_EventPage = 0;
    g_EventPageLatch = 0;
    LoadImageWithFallback("media\\event\\noise_a.png", kNoiseA, 1);
    LoadImageWithFallback("media\\event\\noise_b.png", kNoiseB, 1);
}

// The files come before the fade because it shows image 44, the picture of the first page. Keys
// are waited out so that a press held on entry does not turn that page. The clock is reset last,
// so the noise cycle starts from zero when the steps begin.
void EnterPictureStory(const EventSet& set) {
    StartEventPages();
    LoadEventFiles(set.files);
    SetCameraView(0, 0, 1, 1);
    WaitForAllReleased();
    FadeInImage(kFirstPicture);
    LoadMusic(set.music, kEventMusic);
    LoopMusic(kEventMusic);
    g_SceneClock.Reset();
}

void DrawEventPage(const EventPage& page) {
    PasteImage(page.picture, 0, 0);
    // The dialogue goes over the picture and the box over the dialogue; in another order the box
    // would hide nothing.
    PasteImage(page.dialogue, 0, kDialogueTop);
    if (page.boxTop == kNoDialogueBox) return;
    SetInk(0, 0);
    DrawBox(0, page.boxTop, 800, 600);
}

// Confirm turns one page per press; cancel skips the rest of the scene unless that same press
// turns a page.
void ReadEventInput() {
    if (g_EventPageLatch == 0 && IsConfirmDown()) {
        g_EventPage += 1;
        g_EventPageLatch = 1;
    } else if (IsCancelDown()) {
        // The index is only marked here; RunEventStep ends the scene on the next frame. Waiting
        // for the release keeps the same press from reaching the scene that follows.
        g_EventPage = kEventSkipped;
        WaitForCancelReleased();
    } else if (!IsConfirmDown()) {
        g_EventPageLatch = 0;
    }
}

void DrawNoiseOverlay() {
    // Each image holds for 200 ms: 150 ms elapsed gives A, 250 gives B, and 450 wraps to 50 and
    // gives A again.
    const bool first = g_SceneClock.GetElapsed() % kNoisePeriodMs < kNoisePeriodMs / 2;
    PasteImage(first ? kNoiseA : kNoiseB, 0, 0, 1);
}

// One frame of an event scene: the page current before this frame's input, or the scene's end
// once the pages have run out.
void RunEventStep(std::span<const EventPage> pages, void (*endScene)()) {
    SetCurrentBitmap(0);
    // With the opening's 18 pages, confirm on page 17 makes the index 18, and the next step takes
    // the other branch.
    if (g_EventPage >= 0 && static_cast<size_t>(g_EventPage) < pages.size()) {
        DrawEventPage(pages[static_cast<size_t>(g_EventPage)]);
    } else {
        WaitForAllReleased();
        // There is no return after this: input is still read and the noise still drawn in the
        // frame that ends the scene.
        endScene();
    }
    ReadEventInput();
    DrawNoiseOverlay();
}

void EndOpening() {
    LoadAllAssets();
    SetScene(kSceneStage);
}

void EndEnding() {
    SetScene(kSceneTitle);
}

void EndIntermission() {
    SetScene(kSceneStage);
}

void DeleteEventMedia() {
    DeleteMusic(kEventMusic);
    // No loaded check is needed, as the opening and the ending both fill 44 to 56 and
    // StartEventPages adds 57 and 58. The intermission sets leave gaps and have their own cleanup.
    for (int image = kFirstEventImage; image <= kLastEventImage; ++image)
        DeleteImage(image);
}

void LeavePictureStory() {
    // The fade runs while the images and music still exist; the full view, cut to 1 by 1 on entry,
    // is restored last.
    FadeOutScreen();
    DeleteEventMedia();
    SetCameraView(0, 0, 800, 600);
}

}  // namespace

std::span<const EventPage> GetOpeningPages() {
    return kOpening.pages;
}

std::span<const EventPage> GetEndingPages() {
    return kEnding.pages;
}

std::span<const EventPage> GetIntermissionPages(int32_t stageIndex) {
    const EventSet* set = FindIntermissionSet(stageIndex);
    // An empty span makes RunEventStep end the scene on its first step.
    return set != nullptr ? set->pages : std::span<const EventPage>();
}

void EnterOpening() {
    EnterPictureStory(kOpening);
}

void RunOpeningStep() {
    RunEventStep(kOpening.pages, EndOpening);
}

void LeaveOpening() {
    LeavePictureStory();
}

void EnterEnding() {
    EnterPictureStory(kEnding);
}

void RunEndingStep() {
    RunEventStep(kEnding.pages, EndEnding);
}

void LeaveEnding() {
    LeavePictureStory();
}

// Unlike EnterPictureStory, this starts the music before the fade. The set is chosen by
// g_StageIndex here and looked up again at every step, so the index must not change while the
// scene runs, or pages would refer to another set's images.
void EnterIntermission() {
    StartEventPages();
    if (const EventSet* set = FindIntermissionSet(g_StageIndex)) {
        LoadEventFiles(set->files);
        LoadMusic(set->music, kEventMusic);
    }
    LoopMusic(kEventMusic);
    WaitForAllReleased();
    SetCameraView(0, 0, 1, 1);
    FadeInImage(kFirstPicture);
    g_SceneClock.Reset();
}

// Past stage index 15 there is no set: the scene has no pages and goes straight back to play.
void RunIntermissionStep() {
    RunEventStep(GetIntermissionPages(g_StageIndex), EndIntermission);
}

void LeaveIntermission() {
    WaitForAllReleased();
    FadeOutScreen();
    DeleteMusic(kEventMusic);
    DeleteImage(44);
    DeleteImage(45);
    // Id 46 is passed over because no intermission set uses it. The check is for set C, which
    // loads only 47 and 48 of this range.
    for (int image = 47; image <= 51; ++image) {
        if (IsImageLoaded(image) != 0) DeleteImage(image);
    }
    DeleteImage(kNoiseA);
    DeleteImage(kNoiseB);
    SetCameraView(0, 0, 800, 600);
}
