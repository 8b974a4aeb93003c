/*
 * Runs two linked scenes over shared globals: a portrait grid with a sample picture laid over it,
 * and a panning viewer of one full picture. EnterGallery counts the levels first, since they
 * choose the portraits, the sample file and whether confirm leads on to the viewer. RunGalleryStep
 * hands the frame to the grid or the open sample by g_GallerySampleOpen. OpenSample stores the
 * heroine in g_GallerySelected, which outlives the grid and tells EnterGalleryPicture what to
 * load. Both scenes use sprite 1 and image 61, so one must be left before the other is entered.
 */
#include "scenes/gallery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "scenes/scene_input.h"
#include "scenes/scenes.h"
#include "shell/assets.h"
#include "shell/save_data.h"
#include "shell/scene.h"
#include "stage/movement.h"

int32_t g_GalleryColumn = 0;
int32_t g_GalleryRow = 0;
uint8_t g_GalleryDirLatch = 0;
uint8_t g_GallerySampleOpen = 0;
int32_t g_GallerySelected = 0;
int32_t g_GalleryLevel[kGalleryHeroines] = {};
int32_t g_GalleryScrollX = 0;
int32_t g_GalleryScrollY = 0;
int32_t g_GalleryPictureWidth = 0;
int32_t g_GalleryPictureHeight = 0;

namespace {

constexpr int kTreasuresPerHeroine = 4;
constexpr int kBackRow = 2;
constexpr int kGalleryLoopSound = 15;
constexpr int kBackgroundMusic = 1;

// Images: the sample (in the viewer the full picture), placeholder faces, colour and
// black-and-white portraits, the cursor, the background and a full sample's overlay.
constexpr int kSampleImage = 61;
// The placeholder, colour and grey sets hold one image per heroine, at first id plus heroine
// index: 62 to 66, 67 to 71 and 72 to 76. A sixth heroine would run into the next set.
constexpr int kPlaceholderImage = 62;
constexpr int kColourPortraitImage = 67;
constexpr int kGreyPortraitImage = 72;
constexpr int kCursorImage = 77;
constexpr int kBackgroundImage = 78;
constexpr int kSampleOverlayImage = 79;
constexpr int kFirstGalleryImage = 61;
constexpr int kLastGalleryImage = 79;

// Sprites, drawn in the order they were made: portraits over their placeholders.
constexpr int kBackgroundSprite = 1;
constexpr int kPlaceholderSprite = 2;
constexpr int kPortraitSprite = 7;
constexpr int kSampleSprite = 12;
constexpr int kSampleOverlaySprite = 13;
constexpr int kCursorSprite = 14;
constexpr int kFirstGallerySprite = 1;
constexpr int kLastGallerySprite = 14;

constexpr int kScrollStep = 2;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

struct ScreenPoint {
    int x, y;
};

// The width and height are fixed here rather than measured and set the viewer's pan limits, so
// they must match the fullPicture file.
struct GalleryHeroine {
    ScreenPoint portrait;
    ScreenPoint sample;
    const char* sampleFormat;  // formatted with her level
    const char* fullPicture;
    int width, height;
    const char* placeholderFile;
    const char* colourFile;
    const char* greyFile;
};

// The order is the heroine index used alike for levels, treasures, sprite and image ids and cursor
// places. On the 800 by 600 screen (218, 50) centres a sample of 364 by 500, and (150, 118) one of
// 500 by 364.
constexpr GalleryHeroine kHeroines[kGalleryHeroines] = {
    {{50, 35},
     {218, 50},
     "media\\cgmode\\veko_sam%02d.png",
     "media\\cgmode\\veko.png",
     800,
     1100,
     "media\\cgmode\\pobbkao05.png",
     "media\\cgmode\\vekokao.png",
     "media\\cgmode\\vekokaobw.png"},
    {{300, 35},
     {218, 50},
     "media\\cgmode\\tamsel_sam%02d.png",
     "media\\cgmode\\tamsel.png",
     800,
     1100,
     "media\\cgmode\\pobbkao04.png",
     "media\\cgmode\\tamselkao.png",
     "media\\cgmode\\tamselkaobw.png"},
    {{550, 35},
     {150, 118},
     "media\\cgmode\\ludra_sam%02d.png",
     "media\\cgmode\\ludra.png",
     1100,
     800,
     "media\\cgmode\\pobbkao01.png",
     "media\\cgmode\\ludrakao.png",
     "media\\cgmode\\ludrakaobw.png"},
    {{150, 285},
     {218, 50},
     "media\\cgmode\\pirell_sam%02d.png",
     "media\\cgmode\\pirell.png",
     800,
     1100,
     "media\\cgmode\\pobbkao03.png",
     "media\\cgmode\\pirellkao.png",
     "media\\cgmode\\pirellkaobw.png"},
    {{450, 285},
     {218, 50},
     "media\\cgmode\\sylvet_sam%02d.png",
     "media\\cgmode\\sylvet.png",
     800,
     1100,
     "media\\cgmode\\pobbkao02.png",
     "media\\cgmode\\sylvetkao.png",
     "media\\cgmode\\sylvetkaobw.png"},
};

struct CursorPlace {
    ScreenPoint at;
    float angle;
};

// By index column + 3 * row; the last one is the back entry.
constexpr CursorPlace kCursorPlaces[] = {
    {{130, 240}, 0},   {{380, 240}, 0},  {{630, 240}, 0},
    {{355, 370}, 270}, {{445, 330}, 90}, {{620, 515}, 90},
};
// The back entry's grid index is 0 + 3 * 2 = 6, not 5, so PlaceGalleryCursor maps it here instead
// of indexing the table directly.
constexpr int kBackCursorPlace = 5;

void ShowGridSprites() {
    for (int sprite = kPlaceholderSprite; sprite < kSampleSprite; ++sprite)
        ShowSprite(sprite);
    ShowSprite(kCursorSprite);
}

void HideGridSprites() {
    for (int sprite = kPlaceholderSprite; sprite < kSampleSprite; ++sprite)
        HideSprite(sprite);
    HideSprite(kCursorSprite);
}

void LoadGalleryImages() {
    LoadImageWithFallback("media\\cgmode\\cgbg.png", kBackgroundImage, 1);
    for (int h = 0; h < kGalleryHeroines; ++h)
        LoadImageWithFallback(kHeroines[h].placeholderFile, kPlaceholderImage + h, 1);
    for (int h = 0; h < kGalleryHeroines; ++h)
        LoadImageWithFallback(kHeroines[h].colourFile, kColourPortraitImage + h, 1);
    for (int h = 0; h < kGalleryHeroines; ++h)
        LoadImageWithFallback(kHeroines[h].greyFile, kGreyPortraitImage + h, 1);
    LoadImageWithFallback("media\\cgmode\\cursor.png", kCursorImage, 1);
}

// A heroine shows in colour with all four pictures, in black and white with some, and only her
// placeholder face with none.
void PlaceGridSprites() {
    PlaceSprite(kBackgroundSprite, 0, 0, kBackgroundImage);
    for (int h = 0; h < kGalleryHeroines; ++h) {
        const ScreenPoint at = kHeroines[h].portrait;
        PlaceSprite(kPlaceholderSprite + h, at.x, at.y, kPlaceholderImage + h);
    }
    for (int h = 0; h < kGalleryHeroines; ++h) {
        const ScreenPoint at = kHeroines[h].portrait;
        if (g_GalleryLevel[h] >= kGalleryFullLevel) {
            PlaceSprite(kPortraitSprite + h, at.x, at.y, kColourPortraitImage + h);
        } else if (g_GalleryLevel[h] > 0) {
            PlaceSprite(kPortraitSprite + h, at.x, at.y, kGreyPortraitImage + h);
        }
    }
}

// Only the sprite goes; the image stays in its slot, into which the next OpenSample loads. The
// overlay is not touched, so for a full sample the caller must also call DropSampleOverlay.
void CloseSample() {
    g_GallerySampleOpen = 0;
    ShowGridSprites();
    DeleteSprite(kSampleSprite);
}

// Both exist only after FadeInSampleOverlay has run, so callers check for the full level first.
void DropSampleOverlay() {
    DeleteSprite(kSampleOverlaySprite);
    DeleteImage(kSampleOverlayImage);
}

// The overlay of a full sample is the file whose name has 5 in place of the level digit.
void FadeInSampleOverlay(char* name, ScreenPoint at) {
    // The last five characters are the level digit and the extension, so veko_sam04.png becomes
    // veko_sam05.png. This writes into the caller's buffer, which OpenSample no longer needs by
    // then.
    const size_t length = std::strlen(name);
    if (length >= 5) name[length - 5] = '5';
    LoadImageWithFallback(name, kSampleOverlayImage, 1);
    PlaceSprite(kSampleOverlaySprite, at.x, at.y, kSampleOverlayImage);
    // Steps of 15 land exactly on 255 after 18 frames, about 0.9 seconds of waits. The loop holds
    // up the scene, so no input is read until the overlay is opaque.
    for (int alpha = 0; alpha <= 255; alpha += 15) {
        SetSpriteAlpha(kSampleOverlaySprite, alpha);
        Sync();
        Wait(50);
    }
}

void OpenSample() {
    // On the heroine rows the index is already 0 to 4, for example 4 for row 1, column 1; the cap
    // keeps a larger one inside the tables.
    g_GallerySelected = std::min(g_GalleryRow * 3 + g_GalleryColumn, kGalleryHeroines - 1);
    g_GallerySampleOpen = 1;
    HideGridSprites();
    const GalleryHeroine& heroine = kHeroines[g_GallerySelected];
    const int level = std::clamp(g_GalleryLevel[g_GallerySelected], 0, kGalleryFullLevel);
    char name[96];
    std::snprintf(name, sizeof name, heroine.sampleFormat, level);
    LoadImageWithFallback(name, kSampleImage, 1);
    PlaceSprite(kSampleSprite, heroine.sample.x, heroine.sample.y, kSampleImage);
    if (level == kGalleryFullLevel) FadeInSampleOverlay(name, heroine.sample);
}

bool IsSelectedFullyUnlocked() {
    return g_GalleryLevel[g_GallerySelected] >= kGalleryFullLevel;
}

// With a sample open, confirm opens the viewer for a fully unlocked heroine and closes the
// sample otherwise; cancel closes it. Frames go on being drawn until the button is up.
void RunSampleStep() {
    if (IsConfirmDown()) {
        if (IsSelectedFullyUnlocked()) {
            DropSampleOverlay();
            SetScene(kSceneGalleryPicture);
        } else {
            CloseSample();
        }
        while (IsConfirmDown())
            RenderFrame();
        return;
    }
    if (IsCancelDown()) {
        CloseSample();
        // The levels are counted only on entry, so this test still tells whether OpenSample made
        // an overlay.
        if (IsSelectedFullyUnlocked()) DropSampleOverlay();
        while (IsCancelDown())
            RenderFrame();
    }
}

void ReadGridDirection() {
    const Direction direction = ReadDirectionInput();
    if (direction == kDirNone) {
        g_GalleryDirLatch = 0;
        return;
    }
    if (g_GalleryDirLatch != 0) return;
    MoveGalleryCursor(direction);
    g_GalleryDirLatch = 1;
}

void RunGridStep() {
    ReadGridDirection();
    if (IsConfirmDown()) {
        if (g_GalleryRow == kBackRow) {
            SetScene(kSceneTitle);
        } else {
            OpenSample();
        }
        // Without this wait the press that opened the sample would be read again by RunSampleStep
        // and close it or open the viewer.
        WaitForConfirmReleased();
        return;
    }
    if (IsCancelDown()) {
        SetScene(kSceneTitle);
        WaitForCancelReleased();
        return;
    }
    PlaceGalleryCursor(g_GalleryColumn, g_GalleryRow);
}

// Pans by one direction a frame over a picture larger than the screen on that axis.
void ScrollFullPicture() {
    // The lowest position puts the picture's far edge on the screen edge: a height of 1100 gives
    // 600 - 1100 = -500, reached after 250 frames of holding down. The position stays between that
    // and 0, so no gap opens on either side.
    const int lowestX = std::min(0, kScreenWidth - g_GalleryPictureWidth);
    const int lowestY = std::min(0, kScreenHeight - g_GalleryPictureHeight);
    const bool wide = g_GalleryPictureWidth > kScreenWidth;
    const bool tall = g_GalleryPictureHeight > kScreenHeight;
    switch (ReadDirectionInput()) {
        case kDirUp:
            if (tall) g_GalleryScrollY = std::min(g_GalleryScrollY + kScrollStep, 0);
            break;
        case kDirDown:
            if (tall) g_GalleryScrollY = std::max(g_GalleryScrollY - kScrollStep, lowestY);
            break;
        case kDirLeft:
            if (wide) g_GalleryScrollX = std::min(g_GalleryScrollX + kScrollStep, 0);
            break;
        case kDirRight:
            if (wide) g_GalleryScrollX = std::max(g_GalleryScrollX - kScrollStep, lowestX);
            break;
        default:
            break;
    }
}

}  // namespace

int CountGalleryUnlocks(int heroine) {
    // An index outside the heroines counts as no treasures and reads nothing. Heroine 2 reads
    // entries 8 to 11.
    if (heroine < 0 || heroine >= kGalleryHeroines) return 0;
    int count = 0;
    for (int i = 0; i < kTreasuresPerHeroine; ++i) {
        if (g_TreasureTaken[kTreasuresPerHeroine * heroine + i] != 0) ++count;
    }
    return count;
}

void PlaceGalleryCursor(int column, int row) {
    const int index = column + 3 * row;
    const bool onHeroine = index >= 0 && index < kBackCursorPlace;
    const CursorPlace& place = kCursorPlaces[onHeroine ? index : kBackCursorPlace];
    PlaceSprite(kCursorSprite, place.at.x, place.at.y, kCursorImage);
    RotateSprite(kCursorSprite, place.angle);
    // Placed first on heroine 0 on entry, so the mode holds for the whole visit.
    if (index == 0) SetSprite(kCursorSprite, 1, 1);
}

void MoveGalleryCursor(Direction direction) {
    int& column = g_GalleryColumn;
    int& row = g_GalleryRow;
    switch (direction) {
        case kDirUp:
            // Up from the top row wraps to the back entry, and up from the back entry lands on
            // heroine 4. From row 1 the column is kept, so heroine 3 leads to 0 and heroine 4 to
            // 1.
            row = row == 0 ? kBackRow : row - 1;
            if (row == kBackRow) column = 0;
            if (row == 1) column = 1;
            break;
        case kDirDown:
            row = row == kBackRow ? 0 : row + 1;
            if (row == kBackRow) column = 0;
            // Three columns fold into two: columns 0 and 1 lead to heroine 3, column 2 to heroine
            // 4.
            if (row == 1) column = column == 2 ? 1 : 0;
            break;
        case kDirLeft:
            column -= 1;
            if (column < 0) {
                // The wrap assumes the widest row, then corrects for the shorter ones; on the back
                // row the column goes 0, -1, 2 and ends at 0 again.
                column = 2;
                if (row == kBackRow) column = 0;
                if (row == 1) column = 1;
            }
            break;
        case kDirRight:
            column += 1;
            if (row == 1 && column == 2) column = 0;
            if (column == 3) column = 0;
            if (row == kBackRow) column = 0;
            break;
        default:
            break;
    }
}

void EnterGallery() {
    g_GalleryColumn = 0;
    g_GalleryRow = 0;
    g_GalleryDirLatch = 0;
    g_GallerySampleOpen = 0;
    for (int h = 0; h < kGalleryHeroines; ++h)
        g_GalleryLevel[h] = CountGalleryUnlocks(h);
    if (GetMusicExist(kBackgroundMusic) != 0) {
        StopMusic(kBackgroundMusic);
        DeleteMusic(kBackgroundMusic);
    }
    // Nothing is loaded into this slot, so the gallery is silent.
    if (GetSoundPlaying(kGalleryLoopSound) == 0) LoopSound(kGalleryLoopSound);
    LoadGalleryImages();
    // Shrinks the camera view to a single pixel while the gallery is up; LeaveGallery sets it back
    // to 800 by 600.
    SetCameraView(0, 0, 1, 1);
    PlaceGridSprites();
    PlaceGalleryCursor(0, 0);
}

void RunGalleryStep() {
    if (g_GallerySampleOpen != 0) {
        RunSampleStep();
    } else {
        RunGridStep();
    }
}

void LeaveGallery() {
    // The existence checks are needed because the set varies: a level 0 heroine has no portrait
    // sprite, and the sample and its overlay may already be gone.
    for (int sprite = kFirstGallerySprite; sprite <= kLastGallerySprite; ++sprite) {
        if (GetSpriteExist(sprite) != 0) DeleteSprite(sprite);
    }
    for (int image = kFirstGalleryImage; image <= kLastGalleryImage; ++image) {
        if (IsImageLoaded(image) != 0) DeleteImage(image);
    }
    SetCameraView(0, 0, kScreenWidth, kScreenHeight);
}

void EnterGalleryPicture() {
    g_GalleryScrollX = 0;
    g_GalleryScrollY = 0;
    const int selected = std::clamp(g_GallerySelected, 0, kGalleryHeroines - 1);
    const GalleryHeroine& heroine = kHeroines[selected];
    LoadImageWithFallback(heroine.fullPicture, kSampleImage, 1);
    g_GalleryPictureWidth = heroine.width;
    g_GalleryPictureHeight = heroine.height;
    PlaceSprite(kBackgroundSprite, 0, 0, kSampleImage);
}

void RunGalleryPictureStep() {
    ScrollFullPicture();
    PlaceSprite(kBackgroundSprite, g_GalleryScrollX, g_GalleryScrollY, kSampleImage);
    if (IsConfirmDown() || IsCancelDown()) {
        SetScene(kSceneGallery);
        // Both inputs must be up before the loop ends, so the press that closes the viewer does
        // not also open a sample or leave the grid.
        while (IsConfirmDown() || IsCancelDown())
            Sync();
    }
}

void LeaveGalleryPicture() {
    DeleteSprite(kBackgroundSprite);
    DeleteImage(kSampleImage);
}
