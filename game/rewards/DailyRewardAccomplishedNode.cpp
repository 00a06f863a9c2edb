/*
 * Plays the claim of a daily prize from the button tap to the exit. create fills the node from the
 * layout, and configure then finds the children by tag and starts the letters. A tap pays through
 * DailyReward first, then reads the level and prize type back from it to build the picture and
 * redraw the day's cell. The stored state is thus the only link between paying and showing. After
 * a delay the parent layer is asked to slide out.
 */
#include "rewards/DailyRewardAccomplishedNode.h"

#include <new>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/effects/Sfx.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardAccomplishedLayer.h"
#include "rewards/DailyRewardDayCell.h"
#include "world/pickups/Coin.h"
#include "world/pickups/SpecialCoin.h"

namespace {

// A particle effect of the item burst at the reward node's centre; null without its file.
engine::ParticleSystem* burstParticles(engine::Node* parent, const char* file, bool additive) {
    engine::ParticleSystem* particles = ParticleManager::getInstance()->createParticlesWithFile(file);
    if (!particles) return nullptr;
    // The effect leaves its parent by itself once it has played out, so the returned pointer
    // serves only for tuning right after creation.
    particles->setAutoRemoveOnFinish(true);
    if (additive) particles->setBlendFunc(engine::kAdditive);
    parent->addChild(particles, DailyRewardAccomplishedNode::kRewardZ);
    return particles;
}

} // namespace

DailyRewardAccomplishedNode* DailyRewardAccomplishedNode::create() {
    return engine::createRef(new (std::nothrow) DailyRewardAccomplishedNode(),
                             [](DailyRewardAccomplishedNode* n) {
                                 // The layout has to be read before configure, which looks up the
                                 // menu, letters and labels among the children it adds.
                                 if (!n->init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, n))
                                     return false;
                                 n->configure();
                                 return true;
                             });
}

void DailyRewardAccomplishedNode::configure() {
    if (auto* menu = getChildByTag(kMenuTag))
        if (auto* button = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kButtonTag)))
            button->setCallback([this](engine::Ref*) { didTapGetPrize(); });

    for (int i = 0; i < DailyRewardDayCell::kDays; ++i) {
        engine::Node* letter = getChildByTag(kFirstLetterTag + i);
        if (!letter) continue;
        // The first letter pops at 1.2 s and the fifth at 1.2 + 4 * 0.2 = 2.0 s. Each jumps to 1.5
        // times its size with a sound and shrinks back over 0.5 s, so the last one comes to rest
        // at 2.5 s.
        letter->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFirstLetterDelay + kLetterStep * static_cast<float>(i)),
            engine::CallFunc::create([letter] {
                letter->setScale(1.5f);
                SoundManager::playEffect("bonus.ogg");
            }),
            engine::ScaleTo::create(0.5f, 1.0f)));
    }
    for (int day = 1; day <= DailyRewardDayCell::kDays; ++day)
        updatePrizeWithDay(day);
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kButtonLabelTag))) {
        label->setString(LocalizedString("POKER_PRIZE_GET_IT"));
        label->enableShadow(); // over the button
    }
}

void DailyRewardAccomplishedNode::updatePrizeWithDay(int day) {
    DailyRewardDayCell::draw(this, day, DailyRewardDayCell::Screen::Prize);
}

bool DailyRewardAccomplishedNode::isWaitingForClaim() const {
    // The label stands for the whole button, because didTapGetPrize hides both together. A layout
    // without the label counts as not waiting, and the back key then does nothing.
    const engine::Node* label = getChildByTag(kButtonLabelTag);
    return label && label->isVisible();
}

void DailyRewardAccomplishedNode::didTapGetPrize() {
    auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag));
    // The disabled menu is the mark of a claim. It is set below before the prize is paid, so a
    // second tap or back key press ends here and cannot pay again.
    if (menu && !menu->isEnabled()) return; // claimed already
    SoundManager::playEffect("buttonBuy.ogg");
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    // The label is a child of this node and not of the menu, so hiding the menu does not hide it.
    if (engine::Node* label = getChildByTag(kButtonLabelTag)) label->setVisible(false);

    // Must come before the drawing below: the cell shows its accomplished picture only once the
    // rewarded flag is stored. The prize type can still be asked for afterwards, because a Bike or
    // Han just given keeps counting as this cycle's prize although it is no longer locked.
    DailyReward::reward();

    const int level = DailyReward::getLevel();
    engine::Node* reward = createRewardNode();
    if (reward) {
        addChild(reward, kRewardZ);
        // The picture and the cell's image are both children of this node, so the position can be
        // copied as it is. Without a matching cell the picture stays at the node's origin.
        if (level >= 1 && level <= DailyRewardDayCell::kDays)
            if (engine::Node* image = getChildByTag(DailyRewardDayCell::kImageTag + level))
                reward->setPosition(image->getPosition());
    }
    // This second draw of the cell stops its pulse and swaps in the accomplished picture.
    updatePrizeWithDay(level);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kExitDelay), engine::CallFunc::create([this] {
            // The parent is looked up when the delay ends, not at the tap; under any other kind of
            // parent nothing slides out.
            if (auto* layer = dynamic_cast<DailyRewardAccomplishedLayer*>(getParent())) layer->runExit();
        })));
}

engine::Node* DailyRewardAccomplishedNode::createRewardNode() {
    // Expects reward() to have run: level, type and amounts are read back from DailyReward, not
    // handed over by the claim.
    const int level = DailyReward::getLevel();
    switch (DailyReward::getRewardTypeWithLevel(level)) {
    case DailyRewardPrizeType::SpecialCoins:
        return SpecialCoin::createSpecialCoinPrizeNode(DailyReward::getRewardSpecialCoinsWithLevel(level));
    case DailyRewardPrizeType::Coins:
        return Coin::createCoinPrizeNode(DailyReward::getRewardCoinsWithLevel(level));
    default:
        break;
    }
    // An avatar or a vehicle: smoke, an explosion, a halo, a ring and a melting glow.
    engine::Node* burst = engine::Node::create();
    if (!burst) return nullptr;
    burstParticles(burst, "particlesBigSmoke.plist", false);
    burstParticles(burst, "particlesBigExplosion.plist", true);
    if (engine::Node* halo = Sfx::createBigHaloExplosion()) burst->addChild(halo, kRewardZ);
    if (engine::Node* ring = Sfx::createRingExplosion()) burst->addChild(ring, kRewardZ);
    if (engine::ParticleSystem* melt = burstParticles(burst, "particlesMeltUpgradeRange.plist", true)) {
        // The glow is cut to a fifth of its spread and size and to half its life and speed. Each
        // variance shrinks by the same factor as its value to keep the proportions: a start size
        // of 100 give or take 20 becomes 20 give or take 4.
        melt->setPositionVariance(melt->getPositionVariance() * 0.2f);
        melt->setLife(melt->getLife() * 0.5f);
        melt->setLifeVariance(melt->getLifeVariance() * 0.5f);
        melt->setStartSize(melt->getStartSize() * 0.2f);
        melt->setStartSizeVariance(melt->getStartSizeVariance() * 0.2f);
        melt->setEndSize(melt->getEndSize() * 0.2f);
        melt->setEndSizeVariance(melt->getEndSizeVariance() * 0.2f);
        melt->setSpeed(melt->getSpeed() * 0.5f);
        melt->setSpeedVariance(melt->getSpeedVariance() * 0.5f);
    }
    return burst;
}
