/*
 * Draws one mission as an icon with its text beside it, pays its reward and plays the change to
 * another mission. The row keeps a plain pointer to the mission, which must outlive it, and finds
 * its icon and text again by tag. init lays them out from the row's size and the icon's width;
 * replaceMission later swaps their contents in place and adds effects that sit above both. A
 * pulsing copy on the icon marks a reward still to be paid, and goes once it is paid or the
 * mission is replaced.
 */
#include "career/MissionRow.h"

#include <new>
#include <string>

#include "career/Mission.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/ui/LabelFitting.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/effects/Sfx.h"
#include "world/pickups/Coin.h"

namespace {

const char* const kFont = "fontMedium.fnt";
constexpr float kTextStartScale = 0.6f;
constexpr int kEffectsZ = 2;

// Derives a size from the icon's untrimmed frame: a frame of 40 by 50 gives a row of 200 by 60. If
// the frame is not loaded the size is zero.
engine::Size defaultRowSize() {
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(MissionRow::kSizeFrame);
    const engine::Size icon = frame ? frame->getOriginalSize() : engine::Size();
    return engine::Size(5.0f * icon.width, 1.2f * icon.height);
}

// A mission without an icon (a family not built yet) shows an empty sprite, and logs nothing.
engine::Sprite* iconSprite(const std::string& frame) {
    return frame.empty() ? engine::Sprite::create() : spriteOrEmpty(frame);
}

// The particles of a file at a point of the node, removed when they end.
engine::ParticleSystem* addParticles(engine::Node* parent, const char* file, const engine::Vec2& at) {
    engine::ParticleSystem* particles = ParticleManager::getInstance()->createParticlesWithFile(file);
    // Callers must allow for null when they want to adjust the particles further.
    if (!particles) return nullptr;
    particles->setPosition(at);
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles, kEffectsZ);
    return particles;
}

} // namespace

MissionRow* MissionRow::create(Mission* mission, const engine::Size& size, bool highlight) {
    return engine::createRef(new (std::nothrow) MissionRow(),
                             [&](MissionRow* row) { return row->init(mission, size, highlight); });
}

bool MissionRow::init(Mission* mission, const engine::Size& size, bool highlight) {
    if (!mission || !engine::Node::init()) return false;
    // Both sides must be positive for the given size to count; one zero side discards the other as
    // well.
    const engine::Size rowSize = size.width > 0.0f && size.height > 0.0f ? size : defaultRowSize();
    _mission = mission;
    setContentSize(rowSize);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    engine::Sprite* icon = iconSprite(mission->getIcon());
    const float iconWidth = icon->getContentSize().width;
    // Positions follow the icon's width. At 50 wide its centre is at 32, so it spans 7 to 57, and
    // the text starts at 65. An icon without width lets the text start at 0.
    icon->setPosition(0.64f * iconWidth, 0.5f * rowSize.height);
    addChild(icon, 0, kIconTag);
    // Only a mission that is done but not yet paid pulses, and only where the caller asks for it.
    if (highlight && mission->isAccomplished() && !mission->isRewarded()) addPulsingCopy(icon, kPulseTag);

    if (engine::Label* text = engine::Label::createWithBitmapFont(kFont, mission->getText())) {
        text->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        text->setPosition(1.3f * iconWidth, 0.5f * rowSize.height);
        addChild(text, 1, kTextTag);
        // The text may use what is left to the right of its start: in a row 300 wide with the text
        // at 65, that is 235. It has to be positioned first, since the width is worked out from
        // its position.
        scaleLabelWithContentSize(text, engine::Size(rowSize.width - text->getPositionX(), rowSize.height),
                                  kTextStartScale);
        text->enableShadow();
    }
    return true;
}

engine::Sprite* MissionRow::getIcon() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kIconTag));
}

engine::Label* MissionRow::getTextLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kTextTag));
}

// The copy is a child of the sprite, so it moves and disappears with it, and its position is the
// centre in the sprite's own coordinates.
engine::Sprite* MissionRow::addPulsingCopy(engine::Sprite* sprite, int tag) {
    engine::Sprite* copy = engine::Sprite::create();
    if (sprite->getSpriteFrame()) copy->setSpriteFrame(sprite->getSpriteFrame());
    const engine::Size size = sprite->getContentSize();
    copy->setPosition(0.5f * size.width, 0.5f * size.height);
    copy->setBlendFunc(engine::kAdditive);
    const float scale = copy->getScale();
    // ScaleBy multiplies the current scale, so without the reset each round would start from the
    // last one's end: 1, 1.5, 2.25 and so on, and the copy would stay faded out. The callback runs
    // on the copy itself, so its pointer is valid there.
    copy->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleBy::create(0.5f, 1.5f), engine::FadeOut::create(0.5f)),
        engine::CallFunc::create([copy, scale] {
            copy->setScale(scale);
            copy->setOpacity(255);
        }))));
    sprite->addChild(copy, 0, tag);
    return copy;
}

// Pays at most once per mission: the rewarded flag is tested first and set together with the
// payment.
void MissionRow::reward() {
    if (_mission->isRewarded()) return;
    {
        // The reward and the flag reach the store together: stopped in between, the app would
        // pay the reward again on the next screen, or lose it.
        SDCloudUserDefaults::Batch batch;
        GameManager* profile = GameManager::getInstance();
        profile->_money += _mission->rewardCoins;
        profile->_specialCoins += _mission->rewardSpecialCoins;
        profile->save();
        _mission->setIsRewarded(true);
    }
    engine::Sprite* icon = getIcon();
    if (icon) icon->removeChildByTag(kPulseTag);
    // The prize shown is made from the coin amount alone; special coins are paid without being
    // part of it.
    if (engine::Node* prize = Coin::createCoinPrizeNode(_mission->rewardCoins)) {
        if (icon) prize->setPosition(icon->getPosition());
        addChild(prize, kEffectsZ);
    }
    SoundManager::playEffect("buttonBuy.ogg");
}

// Also works with the mission already shown, as MissionForm does after a skip: icon and text are
// read again and the effects play over them.
void MissionRow::replaceMission(Mission* mission) {
    if (!mission) return;
    _mission = mission;
    engine::Sprite* icon = getIcon();
    if (icon) {
        icon->removeChildByTag(kPulseTag);
        const std::string frame = mission->getIcon();
        // An icon without a frame is hidden, not removed, so that getIcon still finds it and a
        // later mission can show it again.
        icon->setVisible(!frame.empty());
        if (!frame.empty()) icon->setSpriteFrame(frame);
    }
    if (engine::Label* text = getTextLabel()) text->setString(mission->getText());

    // The effects are children of the row, so the icon's position can be used unchanged; without
    // an icon they play at the row's origin.
    const engine::Vec2 at = icon ? icon->getPosition() : engine::Vec2();
    addParticles(this, "particlesBigSmoke.plist", at);
    addParticles(this, "particlesBigExplosion.plist", at);
    for (engine::Sprite* flash : {Sfx::createBigHaloExplosion(), Sfx::createRingExplosion()}) {
        if (!flash) continue;
        flash->setPosition(at);
        addChild(flash, kEffectsZ);
    }
    if (engine::ParticleSystem* melt = addParticles(this, "particlesMeltUpgradeRange.plist", at)) {
        // Cuts the effect down to the size of a row: sizes and spread to a fifth, life and speed
        // to half. A start size of 100 becomes 20.
        melt->setPositionVariance(melt->getPositionVariance() * 0.2f);
        melt->setLife(melt->getLife() * 0.5f);
        melt->setLifeVariance(melt->getLifeVariance() * 0.5f);
        melt->setStartSize(melt->getStartSize() * 0.2f);
        melt->setStartSizeVariance(melt->getStartSizeVariance() * 0.2f);
        // This value is a marker, not a size. Scaled by 0.2 it would no longer be recognised and
        // would be taken as a real end size.
        if (melt->getEndSize() != engine::ParticleSystem::kStartSizeEqualToEndSize)
            melt->setEndSize(melt->getEndSize() * 0.2f);
        melt->setEndSizeVariance(melt->getEndSizeVariance() * 0.2f);
        melt->setSpeed(melt->getSpeed() * 0.5f);
        melt->setSpeedVariance(melt->getSpeedVariance() * 0.5f);
        melt->setBlendAdditive(true);
    }
    SoundManager::playRandomEffect(
        {"rocketLauncherHit01.ogg", "rocketLauncherHit02.ogg", "rocketLauncherHit03.ogg"});
}

// Sets icon and text to 128 of 255, about half; nothing in this class sets them back.
void MissionRow::enableTransparency() {
    if (engine::Sprite* icon = getIcon()) icon->setOpacity(128);
    if (engine::Label* text = getTextLabel()) text->setOpacity(128);
}
