// The fixed assignment of engine ids to the assets of stage play: the load queue in its order,
// and the set-up of the loaded objects that follows the load.
#include <cstdio>

#include "engine/engine.h"
#include "shell/assets.h"
#include "stage/maze.h"

namespace {

constexpr int kBalloonTypes = 25;
// Alert balloons take ids 369 to 393 and flee balloons 394 to 418. Types start at 1, so the flee
// base can equal the last alert id without a clash. SetUpLoadedAssets walks 369 to 418 as one
// range.
constexpr int kAlertBalloonBase = 368;  // + actor type 1 to 25
constexpr int kFleeBalloonBase = 393;   // + actor type 1 to 25

// The balloon file name of each actor type 1 to 25.
const char* const kBalloonNames[kBalloonTypes + 1] = {
    "",           "Pobbin",     "Tasker",     "Lindle", "Razzek", "フキダシ",   "Wozzel",
    "Hemsby",     "Brakko",     "Fennic",     "Quimby", "Nuffle", "ニセPobbin", "ニセTasker",
    "ニセWozzel", "ニセHemsby", "ニセLindle", "Razzek", "Razzek", "Razzek",     "Razzek",
    "Razzek",     "Razzek",     "Razzek",     "Razzek", "Razzek"};

struct SoundFile {
    int slot;
    const char* path;
};

// The sounds in their queue order.
const SoundFile kSounds[] = {
    {6, "bgm\\パワーアップ時の敵消滅.WAV"},
    {4, "bgm\\後方注意.WAV"},
    {5, "bgm\\変身.wav"},
    {1, "bgm\\敵収容中.WAV"},
    {2, "bgm\\敵収容完了.WAV"},
    {3, "bgm\\罠設置.wav"},
    {7, "bgm\\捕獲中.WAV"},
    {8, "bgm\\敵登場.WAV"},
    {9, "bgm\\敵登場背景音.WAV"},
    {10, "どうもありがとう.wav"},
    {12, "きゃー！.wav"},
    {14, "bgm\\Sylvet登場.wav"},
    {13, "bgm\\gameover.wav"},
};

struct ModelFile {
    int slot;
    const char* path;
};

const ModelFile kEnemyModels[] = {
    {12, "Slinko\\Slinko01.x"},
    {13, "Wozzel\\Wozzel走りはまりA00L.x"},
    {14, "Hemsby\\Hemsby走りはまりA01L.x"},
    {15, "Brakko\\Brakko走りはまりA00L.x"},
    {16, "Fennic\\Fennic走りはまりA01L.x"},
    {17, "Quimby\\Quimby走りはまりA00L.x"},
    {18, "Nuffle\\Nuffle走りはまりA01L.x"},
    {19, "ニセPobbin\\ニセPobbin走りはまりA00L.x"},
    {20, "ニセTasker\\ニセTasker走りはまりA00L.x"},
    {21, "ニセWozzel\\ニセWozzel走りはまりA00L.x"},
    {22, "ニセHemsby\\ニセHemsby走りはまりA01L.x"},
    {23, "ニセLindle\\ニセLindle走りはまりA00L.x"},
};

// Type 1 with the suffix "1.x" gives フキダシ\Pobbin1.x for id 369. One buffer serves the whole loop
// because QueueAsset copies the path into its entry.
void QueueBalloons(int base, const char* suffix) {
    char path[kAssetPathCapacity];
    for (int type = 1; type <= kBalloonTypes; ++type) {
        std::snprintf(path, sizeof path, "フキダシ\\%s%s", kBalloonNames[type], suffix);
        QueueAsset(kAssetObject, path, base + type, 0);
    }
}

// Row and column run from -1 to 16: a 16 x 16 maze with a border one block wide. Ids go from 24
// (43 - 18 - 1) to 347 (43 + 288 + 16), between enemy 23 and trap model 348. The factor 18 is the
// number of blocks in a row, so no two blocks share an id.
int WallBlockObject(int row, int col) {
    return 43 + 18 * row + col;
}

// Pairs each loaded model 348 to 357 with a red box ten ids higher. The boxes do not pass through
// the load queue, so they are turned and hidden here.
void SetUpHoleMarkers() {
    for (int i = 0; i < 10; ++i) {
        HideObject(348 + i);
        const int marker = 358 + i;
        MakeObjectBox(marker, 20, 20, 20);
        ColorObject(marker, MakeRgb(255, 0, 0));
        RotateObject(marker, 90, 180, 0);
        SetObjectTransparency(marker, 1);
        SetObjectAlphaFactor(marker, 60);
        HideObject(marker);
    }
}

// With culling off the inner side of the sphere is drawn too, the side that a camera inside it
// sees.
void SetUpSkySphere() {
    MakeObjectSphere(1, 700);
    PositionObject(1, 160, 160, 0);
    RotateObject(1, 90, 0, 0);
    SetObjectCull(1, 0);
    SetObjectTextureMode(1, 1, 0);
    TextureObject(1, 1);
}

// The first wall pattern: corridors along every third row and column.
void SetUpWallBlocks() {
    for (int row = -1; row <= 16; ++row)
        for (int col = -1; col <= 16; ++col) {
            const int block = WallBlockObject(row, col);
            ScaleObject(block, 101, 100, 101);
            RotateObject(block, 90, 0, 0);
            const float x = static_cast<float>(col * 20), y = static_cast<float>(row * 20);
            // The continue keeps border blocks away from the g_Maze write below, where an index of
            // -1 would reach before the array or the row.
            if (row == -1 || row == 16 || col == -1 || col == 16) {
                PositionObject(block, x, y, -10);
                HideObject(block);
                continue;
            }
            // Row 4, column 5 is raised, as neither is a multiple of 3: the block stands at (100,
            // 80, -10) and the cell is wall. Row 3, column 5 stays at z 0 and is open. One test
            // sets both height and wall flag, so picture and maze data agree.
            const bool raised = col % 3 != 0 && row % 3 != 0;
            PositionObject(block, x, y, raised ? -10.0f : 0.0f);
            g_Maze[row][col].wall = raised ? 1 : 0;
            // LoadQueueEntry hides each loaded model, so the blocks inside the border must be
            // shown again.
            ShowObject(block);
        }
}

// Cuts the ten digits of a number sheet, loaded into bitmap 1: digit d (1 to 9) starts at
// spacing * (d - 1) + offset, "0" at zeroX; each is width x 36 pixels. Without the sheet the
// digit images stay empty: the refused SetCurrentBitmap would leave the screen as the target.
void CutDigits(const char* sheet, int firstImage, int width, int spacing, int offset, int zeroX) {
    LoadBitmapWithFallback(sheet, 1);
    if (GetBitmapExist(1) == 0) return;
    SetCurrentBitmap(1);
    // The image number is firstImage plus the digit. On media\number.png digit 1 spans x 2 to 26
    // and goes to image 4, digit 9 spans 242 to 266 and goes to image 12.
    for (int d = 1; d <= 9; ++d) {
        const int x = spacing * (d - 1) + offset;
        GetImage(firstImage + d, x, 0, x + width, 36, 1);
    }
    GetImage(firstImage, zeroX, 0, zeroX + width, 36, 1);
    // If the bitmap stayed, a missing second sheet would still pass the GetBitmapExist test and
    // its digits would be cut from the first sheet.
    DeleteBitmap(1);
}

void SetUpBeam() {
    MakeObjectCylinder(427, 20);
    SetObjectTextureMode(427, 2, 0);
    ScaleObject(427, 70, 400, 70);
    SetObjectTransparency(427, 1);
    SetObjectEmissive(427, MakeRgb(255, 255, 255));
    RotateObject(427, 90, 0, 0);
    HideObject(427);
}

void SetUpEntryEffects() {
    for (int effect : {429, 430}) {
        SetObjectTextureMode(effect, 0, 0);
        SetObjectTransparency(effect, 1);
        TextureObject(effect, 59);
        SetObjectTextureMode(effect, 2, 0);
        SetObjectEmissive(effect, MakeRgb(255, 255, 255));
        HideObject(effect);
    }
}

void SetUpBanner(int banner, int glow) {
    ScaleObject(banner, 600, 600, 600);
    SetObjectSpeed(banner, 80);
    SetObjectEmissive(banner, MakeRgb(glow, glow, glow));
    HideObject(banner);
}

// Shadow slots 1 to 24 become objects 433 to 456, right below banner 457, so a 25th slot would
// collide with it. Texture and alpha are set on plane 432 before it is instanced.
void SetUpShadows() {
    MakeObjectPlane(432, 8, 8);
    TextureObject(432, 80);
    SetObjectAlphaFactor(432, 20);
    for (int slot = 1; slot <= 24; ++slot)
        InstanceObject(432 + slot, 432);
}

}  // namespace

// The 449 entries leave room for 11 more in the queue's 460 places; a twelfth would be dropped
// without a sign and its slot would not be loaded.
void QueueStageAssets() {
    QueueAsset(kAssetObject, "Sylvetパワード\\パワード.x", 3, 0);
    QueueAsset(kAssetObject, "Sylvetノーマル\\ノーマル.x", 2, 0);
    QueueAsset(kAssetObject, "Pobbin\\Pobbin走りはまりA00L.x", 4, 0);
    QueueAsset(kAssetObject, "Tasker\\Tasker走りはまりA00L.x", 5, 0);
    QueueAsset(kAssetObject, "Lindle\\Lindle走りはまりA00L.x", 6, 0);
    for (int slot = 7; slot <= 11; ++slot)
        QueueAsset(kAssetObject, "Razzek\\Razzek走り00.x", slot, 0);
    for (const ModelFile& model : kEnemyModels)
        QueueAsset(kAssetObject, model.path, model.slot, 0);
    for (int slot = 348; slot <= 357; ++slot)
        QueueAsset(kAssetObject, "トラップ\\トラップ05.x", slot, 0);
    QueueBalloons(kAlertBalloonBase, "1.x");
    QueueBalloons(kFleeBalloonBase, "2.x");
    QueueAsset(kAssetImage, "wall_01.png", 1, 0);
    QueueAsset(kAssetImage, "fire.png", 15, 0);
    for (int row = -1; row <= 16; ++row)
        for (int col = -1; col <= 16; ++col)
            QueueAsset(kAssetObject, "壁床\\仕切りブロック.x", WallBlockObject(row, col), 0);
    QueueAsset(kAssetObject, "壁床\\床.x", 419, 0);
    QueueAsset(kAssetImage, "trap_lamp.png", 14, 1);
    for (int slot = 421; slot <= 423; ++slot)
        QueueAsset(kAssetObject, "アイテム\\パワーアップ.x", slot, 0);
    QueueAsset(kAssetObject, "アイテム\\お宝.x", 424, 0);
    QueueAsset(kAssetObject, "アイテム\\スピードアップ.x", 425, 0);
    QueueAsset(kAssetImage, "frame.png", 17, 1);
    QueueAsset(kAssetImage, "level1.png", 18, 1);
    QueueAsset(kAssetImage, "level2.png", 19, 1);
    QueueAsset(kAssetImage, "level3.png", 20, 1);
    QueueAsset(kAssetImage, "level4.png", 21, 1);
    char name[16];
    // Rounds 1 to 5 go to images 37 to 41. Image 36 is the loading indicator while the queue
    // loads, so the range must not start lower.
    for (int round = 1; round <= 5; ++round) {
        std::snprintf(name, sizeof name, "r%d.png", round);
        QueueAsset(kAssetImage, name, 36 + round, 1);
    }
    QueueAsset(kAssetImage, "effect1.png", 33, 0);
    QueueAsset(kAssetImage, "effect2.png", 34, 0);
    QueueAsset(kAssetImage, "effect\\ピンク.png", 59, 0);
    QueueAsset(kAssetImage, "effect\\リング2.png", 60, 0);
    QueueAsset(kAssetObject, "effect\\e1.x", 429, 0);
    QueueAsset(kAssetObject, "effect\\e2.x", 430, 0);
    QueueAsset(kAssetObject, "hurry.x", 428, 0);
    QueueAsset(kAssetImage, "shadow.png", 80, 0);
    QueueAsset(kAssetSound, "やったー.mp3", 11, 0);
    QueueAsset(kAssetObject, "READY GO.x", 457, 0);
    QueueAsset(kAssetObject, "clear.x", 458, 0);
    for (const SoundFile& sound : kSounds)
        QueueAsset(kAssetSound, sound.path, sound.slot, 0);
}

// Has to follow LoadQueuedAssets, since it works on loaded objects by id and uses images 1, 59 and
// 80 as textures.
void SetUpLoadedAssets() {
    for (int heroine : {3, 2}) {
        PositionObject(heroine, 0, 0, -21.5f);
        SetObjectTransparency(heroine, 1);
    }
    for (int enemy = 4; enemy <= 23; ++enemy)
        SetObjectTransparency(enemy, 1);
    SetUpHoleMarkers();
    for (int balloon = 369; balloon <= 418; ++balloon) {
        SetObjectTransparency(balloon, 1);
        SetObjectLight(balloon, 0);
    }
    SetUpSkySphere();
    SetUpWallBlocks();
    // The maze cells are placed at 0 to 300 in steps of 20, so 150 is the middle of the field.
    PositionObject(419, 150, 150, -10);
    RotateObject(419, 90, 0, 0);
    SetObjectTransparency(425, 1);
    HideObject(425);
    // Fills images 3 to 12, and the next call 22 to 31; both ranges stay clear of the queued image
    // ids.
    CutDigits("media\\number.png", 3, 24, 30, 2, 272);
    CutDigits("media\\number2.png", 22, 15, 15, 0, 135);
    SetUpBeam();
    SetUpEntryEffects();
    SetUpBanner(428, 40);
    SetUpShadows();
    SetUpBanner(457, 35);
    SetUpBanner(458, 35);
}
