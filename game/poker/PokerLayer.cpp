#include "poker/PokerLayer.h"

#include <new>

#include "core/ui/NodeVisibility.h"
#include "engine/Director.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "poker/PokerLayerDelegate.h"

namespace {
const char* const kSheet = "poker.plist";
const char* const kTexture = "poker.png";
} // namespace

PokerLayer* PokerLayer::create(int chips) {
    return engine::createRef(new (std::nothrow) PokerLayer(),
                             [chips](PokerLayer* l) { return l->init(chips); });
}

void PokerLayer::removeTextures() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey(kTexture);
}

bool PokerLayer::init(int chips) {
    if (!SwallowTouchesLayer::init()) return false;
    _chips = chips;
    engine::Director::getInstance()->getTextureCache()->addImageAsync(kTexture, [](engine::Texture*) {});
    getTouchListener()->onTouchEnded = [this](engine::Touch*, engine::Event*) { close(); };
    return true;
}

void PokerLayer::close() {
    if (_closed) return;
    _closed = true;
    engine::RefPtr<PokerLayer> self(this); // the delegate may lay the next screen before we go
    removeFromParent(true);
    if (_delegate) _delegate->didCloseCardLayout();
}
