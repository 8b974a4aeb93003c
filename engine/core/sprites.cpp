/*
 * Keeps the numbered sprites in the engine's shared state. A sprite has to be placed before its
 * other settings can be changed, since the setters look up an existing one and otherwise only
 * record an error.
 */
#include "engine/sprites.h"

#include "core/errors.h"
#include "core/state.h"

namespace {
engine::Sprite* FindSprite(int id) {
    engine::Sprite* sprite = engine::GetState().sprites.Find(id);
    if (sprite == nullptr) engine::SetError(engine::kErrorBadId);
    return sprite;
}
}  // namespace

void PlaceSprite(int id, int x, int y, int image) {
    engine::State& state = engine::GetState();
    engine::Sprite* sprite = state.sprites.Make(id);
    if (sprite == nullptr || id == 0) return engine::SetError(engine::kErrorBadId);
    // Placing an existing sprite again only moves it and swaps its image; its order, alpha, angle
    // and visibility stay.
    if (!sprite->exists) {
        *sprite = engine::Sprite{};
        sprite->exists = true;
        sprite->order = state.nextSpriteOrder++;
    }
    sprite->x = x;
    sprite->y = y;
    sprite->image = image;
}

void SetSprite(int id, int backSave, int transparent) {
    if (engine::Sprite* sprite = FindSprite(id)) {
        sprite->backSave = backSave;
        sprite->transparent = transparent;
    }
}

void ShowSprite(int id) {
    if (engine::Sprite* sprite = FindSprite(id)) sprite->visible = true;
}

void HideSprite(int id) {
    if (engine::Sprite* sprite = FindSprite(id)) sprite->visible = false;
}

void SetSpriteAlpha(int id, int alpha) {
    if (engine::Sprite* sprite = FindSprite(id))
        sprite->alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
}

void RotateSprite(int id, float angle) {
    if (engine::Sprite* sprite = FindSprite(id)) sprite->angle = angle;
}

// Clearing exists frees the id; placing it again starts from the defaults with a new, later place
// in the drawing order.
void DeleteSprite(int id) {
    if (engine::Sprite* sprite = FindSprite(id)) *sprite = engine::Sprite{};
}

// Asks the slots directly, so a missing id gives 0 without recording an error.
int GetSpriteExist(int id) {
    return engine::GetState().sprites.Find(id) != nullptr ? 1 : 0;
}
