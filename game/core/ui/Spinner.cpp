/*
 * Makes a sprite of one fixed picture, taken from the shared texture cache, and starts its endless
 * turn before the sprite is handed out.
 */
#include "core/ui/Spinner.h"

#include <new>

#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace {
const char* const kSpinnerImage = "spinner.png";
}

Spinner* Spinner::create() {
    return engine::createRef(new (std::nothrow) Spinner(),
                             [](Spinner* s) { return s->initWithSpinnerImage(); });
}

void Spinner::prefetchImage() {
    engine::Director::getInstance()->getTextureCache()->prefetchImage(
        kSpinnerImage, engine::TextureCache::PrefetchOrder::First);
}

bool Spinner::initWithSpinnerImage() {
    if (!engine::Sprite::init()) return false;
    engine::Texture* texture = engine::Director::getInstance()->getTextureCache()->addImage(kSpinnerImage);
    // The whole texture serves as the frame. A failure at either step fails the initialiser, and
    // create() then gives null.
    if (!texture || !initWithSpriteFrame(engine::SpriteFrame::createWithTexture(texture), kSpinnerImage))
        return false;
    // A full turn ends at the angle it began with, so the repeat shows no jump.
    runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnDuration, 360.0f)));
    return true;
}
