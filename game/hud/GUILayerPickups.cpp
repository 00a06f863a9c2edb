// The HUD's feedback for picked power-ups and bonus letters.
#include <algorithm>

#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/GUILayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "world/pickups/BonusLetter.h"
#include "world/pickups/PowerUp.h"

namespace {

const engine::Vec2 kSlotOffset(60.0f, -24.0f);
// The three hearts of the lives, left to right, on the info node.
const engine::Vec2 kHeartOffsets[] = {{0.0f, 0.0f}, {24.0f, 0.0f}, {48.0f, 0.0f}};
constexpr float kLetterSpacing = 48.0f;
constexpr float kRowY = 0.85f; // of the window height
constexpr float kCopyInterval = 0.05f;

engine::Sprite* spriteOrEmpty(const std::string& frame) {
    engine::Sprite* sprite = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::create();
}

} // namespace

engine::Sprite* GUILayer::getPowerUpSlot(int player) const {
    engine::Node* info = getChildByTag(player == 1 ? kInfoTagPlayer1 : kInfoTagPlayer2);
    if (!info) return nullptr;
    auto* slot = static_cast<engine::Sprite*>(info->getChildByTag(kPowerUpSlotTag));
    if (!slot) {
        slot = spriteOrEmpty("guiIconEmpty.png");
        slot->setPosition(kSlotOffset);
        info->addChild(slot, 0, kPowerUpSlotTag);
    }
    return slot;
}

void GUILayer::didPickPowerUp(GameEntityType type, const engine::Vec2& position, int player) {
    if (type == GameEntityType::PowerUpSamba) return;
    engine::Node* info = getChildByTag(player == 1 ? kInfoTagPlayer1 : kInfoTagPlayer2);
    if (!info) return;
    if (type == GameEntityType::PowerUpHealthPack) {
        const GameScene* scene = dynamic_cast<GameScene*>(getParent());
        const GameState* state = scene ? scene->getGameState() : nullptr;
        const int lives = state ? state->lives[player == 1 ? 0 : 1] : 1;
        engine::Sprite* halo = spriteOrEmpty("guiPowerUpHalo.png");
        halo->setBlendFunc(engine::kAdditive);
        halo->setScale(16.0f);
        halo->setPosition(kHeartOffsets[std::clamp(lives, 1, 3) - 1]);
        halo->runAction(
            engine::Sequence::create(engine::FadeOut::create(1.0f), engine::RemoveSelf::create()));
        info->addChild(halo, 2);
        return;
    }
    const std::string icon = PowerUp::getSmallIconFrameName(type);
    engine::Sprite* slot = getPowerUpSlot(player);
    const engine::Vec2 target = slot->getPosition();
    engine::Sprite* flying = spriteOrEmpty(icon);
    flying->setPosition(info->convertToNodeSpace(position));
    info->addChild(flying, 3);
    engine::RefPtr<engine::Sprite> slotRef(slot);
    // The copies stay where the icon was and fade, a trail along its flight.
    auto leaveCopy = engine::CallFunc::create([flying, info, icon] {
        engine::Sprite* copy = spriteOrEmpty(icon);
        copy->setPosition(flying->getPosition());
        copy->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.25f), engine::RemoveSelf::create()));
        info->addChild(copy, 2);
    });
    flying->runAction(
        engine::Repeat::create(engine::Sequence::create(engine::DelayTime::create(kCopyInterval), leaveCopy),
                               static_cast<int>(kPowerUpFlightSeconds / kCopyInterval)));
    flying->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kPowerUpFlightSeconds, target)),
        engine::CallFunc::create([slotRef, icon] {
            if (engine::SpriteFrame* frame =
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(icon))
                slotRef->setSpriteFrame(frame);
        }),
        engine::RemoveSelf::create()));
}

void GUILayer::didPickBonusLetter(GameEntityType letter, const engine::Vec2& position) {
    const int picked = static_cast<int>(letter) - static_cast<int>(GameEntityType::BonusB);
    if (picked < 0 || picked > 4) return;
    if (engine::Node* old = getChildByTag(kBonusRowTag)) old->removeFromParent();
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    engine::Node* row = engine::Node::create();
    row->setPosition(engine::Vec2(0.5f * window.width, kRowY * window.height));
    addChild(row, 5, kBonusRowTag);
    for (int i = 0; i < 5; ++i) {
        const auto type = static_cast<GameEntityType>(static_cast<int>(GameEntityType::BonusB) + i);
        const engine::Vec2 place((static_cast<float>(i) - 2.0f) * kLetterSpacing, 0.0f);
        engine::Node* node = BonusLetter::createBonusNode(type, i < picked);
        node->setPosition(place);
        row->addChild(node, 0, i + 1);
        if (i == picked) {
            engine::Node* flying = BonusLetter::createBonusNode(type, true);
            flying->setPosition(row->convertToNodeSpace(position));
            flying->runAction(engine::Sequence::create(
                engine::EaseExponentialOut::create(engine::MoveTo::create(1.0f, place)),
                engine::RemoveSelf::create()));
            row->addChild(flying, 1);
            node->runAction(
                engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([node] {
                                             for (engine::Node* c : node->getChildren())
                                                 c->setOpacity(255);
                                         })));
        }
        if (letter == GameEntityType::BonusS) {
            node->runAction(
                engine::Sequence::create(engine::DelayTime::create(1.0f + 0.15f * static_cast<float>(i)),
                                         engine::EaseBackOut::create(engine::ScaleTo::create(0.15f, 1.4f)),
                                         engine::ScaleTo::create(0.15f, 1.0f)));
        }
    }
    row->runAction(
        engine::Sequence::create(engine::DelayTime::create(kBonusRowSeconds), engine::RemoveSelf::create()));
}
