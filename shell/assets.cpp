/*
 * Fills a fixed array with load requests and works through it behind a loading picture.
 * LoadAllAssets drives the sequence: fade out, reset the queue and load the two loading pictures,
 * queue the entries, fade the first picture in, load the queue, then set the objects up. The order
 * matters, because the fade-in needs the picture that ResetAssetQueue loads and the set-up needs
 * the loaded objects.
 */
#include "shell/assets.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "shell/fades.h"

AssetQueueEntry g_AssetQueue[kAssetQueueCapacity];
int32_t g_AssetQueueCount = 0;
uint8_t g_AssetsLoaded = 0;

namespace {

constexpr int kLoadingImage = 35;
constexpr int kLoadingIndicator = 36;
constexpr int kIndicatorPositions = 11;

// Replaces the last three characters "png" (any case) of `path` by "im1"; false for other names.
bool MakeStandByName(const char* path, std::string& standBy) {
    // "media\frame.PNG" becomes "media\frame.im1"; a name shorter than three characters has no
    // tail to compare.
    const size_t length = std::strlen(path);
    if (length < 3) return false;
    const char* tail = path + length - 3;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(tail[0]) != 'p' || lower(tail[1]) != 'n' || lower(tail[2]) != 'g') return false;
    standBy.assign(path, length - 3);
    standBy += "im1";
    return true;
}

// If neither the file nor its stand-by exists, load is not called and the slot is left as it was.
// The move back has to come after the load, which opens the file under its png name.
template <typename LoadFunction>
void LoadWithFallback(const char* path, LoadFunction load) {
    if (FileExist(path) != 0) {
        load(path);
        return;
    }
    std::string standBy;
    if (!MakeStandByName(path, standBy) || FileExist(standBy.c_str()) == 0) return;
    MoveFileTo(standBy.c_str(), path);
    load(path);
    MoveFileTo(path, standBy.c_str());
}

}  // namespace

void LoadImageWithFallback(const char* path, int image, int flag) {
    LoadWithFallback(path, [&](const char* name) { LoadImage(name, image, flag); });
}

void LoadBitmapWithFallback(const char* path, int bitmap) {
    LoadWithFallback(path, [&](const char* name) { LoadBitmapFile(name, bitmap); });
}

void ResetAssetQueue() {
    g_AssetQueueCount = 0;
    LoadImageWithFallback("media\\loading.png", kLoadingImage, 1);
    LoadImageWithFallback("media\\loading2.png", kLoadingIndicator, 1);
}

void QueueAsset(AssetKind kind, const char* path, int slot, int flag) {
    if (g_AssetQueueCount < 0 || g_AssetQueueCount >= kAssetQueueCapacity) return;
    AssetQueueEntry& entry = g_AssetQueue[g_AssetQueueCount];
    entry.kind = kind;
    std::snprintf(entry.path, sizeof entry.path, "%s", path);
    entry.slot = slot;
    entry.flag = flag;
    ++g_AssetQueueCount;
}

namespace {

void LoadQueueEntry(const AssetQueueEntry& entry) {
    const std::string name = std::string("media\\") + entry.path;
    switch (entry.kind) {
        case kAssetImage:
            LoadImageWithFallback(name.c_str(), entry.slot, entry.flag);
            break;
        case kAssetObject:
            LoadObject(name.c_str(), entry.slot);
            RotateObject(entry.slot, 90, 180, 0);
            HideObject(entry.slot);
            break;
        case kAssetMusic:
            LoadMusic(name.c_str(), entry.slot);
            break;
        case kAssetSound:
            LoadSound(name.c_str(), entry.slot);
            break;
        default:
            break;
    }
}

}  // namespace

void LoadQueuedAssets() {
    // Shrinks the 3D view to one pixel so that the scene does not cover the pasted loading
    // picture; the 800 x 600 view is set again after the loop.
    SetCameraView(0, 0, 1, 1);
    int indicator = 0;
    for (int i = 0; i < g_AssetQueueCount; ++i) {
        LoadQueueEntry(g_AssetQueue[i]);
        SetCurrentBitmap(0);
        PasteImage(kLoadingImage, 0, 0);
        // Eleven positions from x 395 to 745 (395 + 35 * 10), then back to 395. Pasted after the
        // background so that it stays on top.
        PasteImage(kLoadingIndicator, 395 + 35 * indicator, 520, 1);
        indicator = (indicator + 1) % kIndicatorPositions;
        Sync();
    }
    DeleteImage(kLoadingImage);
    DeleteImage(kLoadingIndicator);
    SetCameraView(0, 0, 800, 600);
}

void LoadAllAssets() {
    if (g_AssetsLoaded != 0) return;
    g_AssetsLoaded = 1;
    FadeOutScreen();
    ResetAssetQueue();
    QueueStageAssets();
    FadeInImage(kLoadingImage);
    LoadQueuedAssets();
    SetUpLoadedAssets();
}
