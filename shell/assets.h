// The asset queue that LoadAllAssets loads behind the loading screen, the picture loads with the
// "im1" stand-by fallback, and the set-up of the loaded objects.
#pragma once

#include <cstdint>

enum AssetKind : int32_t {
    kAssetImage = 0,
    kAssetObject = 1,  // a 3D model
    kAssetMusic = 2,
    kAssetSound = 3,
};

inline constexpr int kAssetQueueCapacity = 460;
inline constexpr int kAssetPathCapacity = 64;

struct AssetQueueEntry {
    AssetKind kind;
    char path[kAssetPathCapacity];  // relative to "media\", NUL-terminated
    int32_t slot;                   // the engine id to load into
    int32_t flag;                   // the image load flag; 0 for other kinds
};

extern AssetQueueEntry g_AssetQueue[kAssetQueueCapacity];
extern int32_t g_AssetQueueCount;
// 1 once LoadAllAssets has begun.
extern uint8_t g_AssetsLoaded;

// Loads every asset of stage play once, behind the loading screen; later calls return at once.
void LoadAllAssets();
// Empties the queue and loads the loading-screen pictures (images 35 and 36).
void ResetAssetQueue();
// Appends one entry. Entries past the capacity are dropped and a path longer than 63 bytes is
// cut, so the queue never writes past its storage.
void QueueAsset(AssetKind kind, const char* path, int slot, int flag);
// Loads the queue in order, one Sync a loaded entry, with the loading indicator stepping along.
void LoadQueuedAssets();
// Loads a picture; when a png file is missing, its "im1" stand-by is moved to the png name for
// the load and back afterwards.
void LoadImageWithFallback(const char* path, int image, int flag);
// The same for a bitmap.
void LoadBitmapWithFallback(const char* path, int bitmap);
// Queues the 449 entries of stage play in their fixed order.
void QueueStageAssets();
// Sets up the loaded objects and cuts the digit images.
void SetUpLoadedAssets();
