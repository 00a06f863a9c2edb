/*
 * Shows the screenshot as a copy of the panel's thumbnail that moves, scales and turns between the
 * thumbnail's place and the full screen. init notes where the thumbnail stands before it starts
 * the opening actions, and didTapCloseItem plays them backwards to those stored values. The back
 * button and the back key both end in didTapCloseItem, which may run more than once, while
 * _closing lets the removal be scheduled just once. createPicture stands apart from this and loads
 * a screenshot file through the texture cache.
 */
#include "hud/ShareImageLayer.h"

#include <new>

#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/SpriteOrEmpty.h"
#include "core/ui/SwallowTouchesLayer.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "play/GameState.h"

namespace {

// Fast at first and slow at the end, used for everything that opens; easeIn is its reverse, used
// for closing.
engine::Action* easeOut(engine::ActionInterval* action) {
    return engine::EaseExponentialOut::create(action);
}

engine::Action* easeIn(engine::ActionInterval* action) {
    return engine::EaseExponentialIn::create(action);
}

} // namespace

engine::Sprite* ShareImageLayer::createPicture(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Only the file's own name goes into the key: "/data/shots/run.png" gives
    // "screenshot:run.png", and a path without a slash is used whole.
    const std::string key = "screenshot:" + (slash == std::string::npos ? path : path.substr(slash + 1));
    // Each run rewrites the file: the picture is read anew, never taken from the cache; the
    // decode asked for at the end of the run is taken when it is ready. A missing file is
    // logged by the cache.
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    cache->removeTextureForKey(key);
    engine::Texture* texture = cache->addImageUnderKey(path, key);
    return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}

ShareImageLayer* ShareImageLayer::create(GameState* state, engine::Sprite* thumbnail) {
    return engine::createRef(new (std::nothrow) ShareImageLayer(),
                             [&](ShareImageLayer* l) { return l->init(state, thumbnail); });
}

bool ShareImageLayer::init(GameState* state, engine::Sprite* thumbnail) {
    if (!engine::Layer::init()) return false;
    // The state is only checked for null here and isn't kept.
    if (!state || !thumbnail || !thumbnail->getTexture()) return false;
    // The thumbnail's own picture: the screenshot as it was read for the panel.
    engine::Sprite* picture = engine::Sprite::createWithTexture(thumbnail->getTexture());
    if (!picture) return false;
    const engine::Size screen = getContentSize();

    if (SwallowTouchesLayer* blocker = SwallowTouchesLayer::create()) addChild(blocker, -1);
    picture->setName("shareImage");
    addChild(picture, 0, kPictureTag);

    engine::Node* holder = thumbnail->getParent();
    // Taken in world space because the thumbnail hangs in another node. Without a parent its own
    // position is used as it is.
    thumbnailPosition =
        holder ? holder->convertToWorldSpace(thumbnail->getPosition()) : thumbnail->getPosition();
    thumbnailScaleX = thumbnail->getScaleX();
    thumbnailScaleY = thumbnail->getScaleY();
    thumbnailRotation = thumbnail->getRotation();
    // The copy starts exactly where the thumbnail stands, so the picture seems to grow out of it.
    picture->setPosition(convertToNodeSpace(thumbnailPosition));
    picture->setScaleX(thumbnailScaleX);
    picture->setScaleY(thumbnailScaleY);
    picture->setRotation(thumbnailRotation);

    const engine::Size size = picture->getContentSize();
    // Each axis has its own factor, so the picture covers the screen whatever its shape: 640 x 480
    // on a 1280 x 720 screen gives 2.0 and 1.5. A picture without a size keeps the factor 1
    // instead of dividing by zero.
    const float fillX = size.width > 0.0f ? screen.width / size.width : 1.0f;
    const float fillY = size.height > 0.0f ? screen.height / size.height : 1.0f;
    picture->runAction(engine::Spawn::create(
        easeOut(engine::MoveTo::create(kSeconds, engine::Vec2(0.5f * screen.width, 0.5f * screen.height))),
        easeOut(engine::ScaleTo::create(kSeconds, fillX, fillY)),
        easeOut(engine::RotateTo::create(kSeconds, 0.0f))));

    engine::Menu* menu = engine::Menu::create();
    // At the origin, so the button's position can be given in the layer's own coordinates.
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 1, kMenuTag);
    _backButton = engine::MenuItemSprite::create(spriteOrEmpty("formButtonNarrowNormal.png"),
                                                 spriteOrEmpty("formButtonNarrowSelected.png"),
                                                 [this](engine::Ref*) { didTapCloseItem(); });
    // The layer is still usable without the button, since the back key closes it too.
    if (!_backButton) return true;
    const engine::Size button = _backButton->getContentSize();
    const float y = screen.height - 0.75f * button.height;
    // Starts out of sight on the left and slides in to 0.6 of its width: a button 200 wide goes
    // from x = -120 to 120, which leaves 20 between its left edge and the screen's.
    _backButton->setPosition(-0.6f * button.width, y);
    menu->addChild(_backButton, 0, kBackButtonTag);
    if (engine::Label* caption = engine::Label::createWithBitmapFont(
            "fontMedium.fnt", LocalizedString("GAME_OVER_SHARE_IMAGE_BACK"))) {
        caption->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        caption->setScale(0.5f);
        _backButton->addChild(caption, 0);
    }
    menu->setEnabled(true);
    _backButton->runAction(easeOut(engine::MoveTo::create(kSeconds, engine::Vec2(0.6f * button.width, y))));
    return true;
}

engine::Sprite* ShareImageLayer::getPicture() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kPictureTag));
}

// Can run while the picture is still opening or already closing. The moves back go to fixed
// targets, so they start from wherever the picture is at that moment.
void ShareImageLayer::didTapCloseItem() {
    SoundManager::playEffect("buttonClose.ogg");
    if (engine::Sprite* picture = getPicture()) {
        // The opening actions must stop first, or they would go on setting the same position,
        // scale and rotation as the closing ones.
        picture->stopAllActions();
        picture->runAction(engine::Spawn::create(
            easeIn(engine::MoveTo::create(kSeconds, convertToNodeSpace(thumbnailPosition))),
            easeIn(engine::ScaleTo::create(kSeconds, thumbnailScaleX, thumbnailScaleY)),
            easeIn(engine::RotateTo::create(kSeconds, thumbnailRotation))));
    }
    // Removed once, 0.5 s after the first close, whatever closes follow.
    if (!_closing) {
        _closing = true;
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kSeconds), engine::RemoveSelf::create()));
    }
    // Stops further taps on the button while it slides out; the back key can still call this
    // method.
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag))) menu->setEnabled(false);
    if (_backButton) {
        _backButton->stopAllActions();
        const float width = _backButton->getContentSize().width;
        // Twice the width takes the button out of sight from any point of its slide: from rest at
        // 120 a button 200 wide ends at -280.
        _backButton->runAction(easeIn(engine::MoveBy::create(kSeconds, engine::Vec2(-2.0f * width, 0.0f))));
    }
}

void ShareImageLayer::didTapAndroidBackButton() {
    engine::log("ANDROID BACK SHARE IMAGE");
    didTapCloseItem();
}
