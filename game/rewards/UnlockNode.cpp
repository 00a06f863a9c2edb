/*
 * Shows an unlocked thing in a pop-up and reports back when its button is tapped. The item form of
 * create picks the text and the backdrop and calls the general form, which reads the layout,
 * checks its children and only then runs configure. The getters look the children up afresh on
 * each call instead of keeping pointers. onEnter starts the timed effects, and didTapOk ends the
 * pop-up.
 */
#include "rewards/UnlockNode.h"

#include <cstdlib>
#include <new>

#include "catalogue/ItemConfig.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/effects/Sfx.h"

namespace {

constexpr float kRaysTurnSeconds = 6.0f;
constexpr float kSparkleEvery = 0.15f;
constexpr float kSparkleSpread = 0.6f; // of the pop-up's height
// The sparkles sit one level above the main burst, so they draw over it.
constexpr int kParticlesZ = 10;
constexpr int kSparklesZ = 11;

// A uniform draw in [0, 1).
float unitRandom() {
    return static_cast<float>(std::rand()) / 2147483648.0f;
}

} // namespace

UnlockNode* UnlockNode::create(ItemConfig* item) {
    if (!item) return nullptr;
    // A weapon is never announced as free: the test stops before its price is asked for.
    const bool free = !item->isWeapon() && item->getPrice().isFree();
    const std::string text = LocalizedFormat(free ? "MISSION_UNLOCK_AND_FREE" : "MISSION_UNLOCK", item->name);
    return create(item->image, text, !item->isWeapon());
}

UnlockNode* UnlockNode::create(const std::string& image, const std::string& text, bool showBackdrop) {
    return engine::createRef(new (std::nothrow) UnlockNode(), [&](UnlockNode* node) {
        if (!node->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, node))
            return false;
        // configure and onEnter use the children without null tests, so a layout where one is
        // missing or of another type has to fail here.
        if (!node->hasLayoutChildren()) {
            engine::log("UnlockNode: %s lacks a tagged child", kLayoutFile);
            return false;
        }
        node->configure(image, text, showBackdrop);
        return true;
    });
}

engine::Sprite* UnlockNode::getRays() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kRaysTag));
}
engine::Sprite* UnlockNode::getBackdrop() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kBackdropTag));
}
engine::Sprite* UnlockNode::getImage() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kImageTag));
}
// The button is a child of the menu, not of the pop-up, so it needs a second lookup.
engine::MenuItemSprite* UnlockNode::getButton() const {
    engine::Node* menu = getChildByTag(kMenuTag);
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kButtonTag)) : nullptr;
}
engine::Label* UnlockNode::getCaption() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kCaptionTag));
}
engine::Label* UnlockNode::getTextLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kTextTag));
}

bool UnlockNode::hasLayoutChildren() const {
    return getRays() && getBackdrop() && getImage() && getButton() && getCaption() && getTextLabel();
}

void UnlockNode::configure(const std::string& image, const std::string& text, bool showBackdrop) {
    // An owner has to set its delegate after create, and again after any later configure.
    delegate = nullptr;
    getButton()->setCallback([this](engine::Ref*) { didTapOk(); });
    getCaption()->setString(LocalizedString("MISSION_NEXT"));

    engine::Label* label = getTextLabel();
    label->setAlignment(engine::TextHAlignment::Center);
    label->enableShadow();
    label->setString(text);

    getImage()->setSpriteFrame(image);
    getBackdrop()->setVisible(showBackdrop);
    // One full turn takes 6 seconds, 60 degrees a second, and repeats without end.
    getRays()->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRaysTurnSeconds, 360.0f)));
}

void UnlockNode::onEnter() {
    engine::Node::onEnter();
    // The backdrop gives the centre even when it is hidden, as for a weapon, so the effects keep
    // their place.
    const engine::Vec2 centre = getBackdrop()->getPosition();
    if (engine::ParticleSystem* melt =
            ParticleManager::getInstance()->createParticlesWithFile("particlesMeltUpgradeRange.plist")) {
        melt->setPosition(centre);
        melt->setPositionType(engine::ParticleSystem::PositionType::Grouped);
        melt->setAutoRemoveOnFinish(true);
        addChild(melt, kParticlesZ);
    }

    const float spread = kSparkleSpread * getContentSize().height;
    // Counting from 1 puts the first sparkle 0.15 seconds after entry and the tenth at 1.5. The
    // points are drawn now and captured by value, while the particles and the halo are made only
    // when each delay ends.
    for (int i = 1; i <= kSparkles; ++i) {
        const float u = unitRandom();
        const float v = unitRandom();
        // Subtracting half the spread centres the offsets on the backdrop: a height of 500 gives a
        // spread of 300, and u at 0.25 gives 75 - 150 = -75.
        const engine::Vec2 at = centre + engine::Vec2(u * spread - 0.5f * spread, v * spread - 0.5f * spread);
        runAction(engine::Sequence::create(
            engine::DelayTime::create(i * kSparkleEvery), engine::CallFunc::create([this, at] {
                if (engine::ParticleSystem* pick = ParticleManager::getInstance()->createParticlesWithFile(
                        "particlesPickEntity.plist")) {
                    pick->setPosition(at);
                    pick->setBlendAdditive(true);
                    pick->setAutoRemoveOnFinish(true);
                    addChild(pick, kSparklesZ);
                }
                if (engine::Sprite* halo = Sfx::createPickHalo()) {
                    halo->setPosition(at);
                    addChild(halo, kSparklesZ);
                }
            })));
    }
}

void UnlockNode::didTapOk() {
    SoundManager::playEffect("buttonClose.ogg");
    engine::RefPtr<UnlockNode> self(this); // the delegate may drop its last other reference
    // The pop-up is still in its parent during this call, and it is removed afterwards whether or
    // not a delegate is set.
    if (delegate) delegate->didCloseUnlockNode();
    removeFromParent(true);
}
