// The HUD's feedback for picked power-ups and bonus letters, the badge of the next score to beat
// and the banners of a new record, a stage's start and the run's missions.
#include <algorithm>
#include <cstdio>

#include "career/Mission.h"
#include "career/MissionRow.h"
#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/GUILayer.h"
#include "online/UserPhotoNode.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "world/pickups/BonusLetter.h"
#include "world/pickups/PowerUp.h"

namespace {

// The halo picture is enlarged 16 times, so a change to the picture's size shows sixteenfold on
// screen.
constexpr float kHaloScale = 16.0f;
constexpr float kHaloSeconds = 1.0f;
// Shared by the power-up icon and the bonus letter. The letter row relies on it being longer than
// kLetterRiseSeconds: the row has settled at 0.5 s, before the landing at 1 s queues its way out.
constexpr float kFlightSeconds = 1.0f;
// With a 1 s flight this drops about 20 copies. Each fades for 0.5 s, so about 10 are visible at a
// time.
constexpr float kTrailEvery = 0.05f;
constexpr uint8_t kTrailOpacity = 200;
constexpr float kTrailSeconds = 0.5f;
constexpr float kLetterRiseSeconds = 0.5f;
constexpr float kLetterStaySeconds = 2.0f;
// The five pops start 0.2, 0.4, 0.6, 0.8 and 1.0 s after the landing and last 0.5 s each. The last
// ends at 1.5 s, inside the 2 s stay; longer values here would run into the row's descent.
constexpr float kLetterPopEvery = 0.2f;
constexpr float kLetterPopScale = 1.5f;
constexpr float kLetterPopSeconds = 0.5f;
constexpr float kBadgeFrameScale = 4.0f / 3.0f;
constexpr float kBadgeSlide = 1.75f; // of the scaled frame's width
constexpr float kBadgeSlideSeconds = 0.7f;
constexpr float kBadgeStaySeconds = 2.5f;
constexpr float kBadgeRefreshEvery = 1.0f / 60.0f;
constexpr float kBadgeCheckEvery = 0.01f;
constexpr float kBannerStart = 1.465f; // of the width: the right edge beyond the screen's
constexpr float kBannerSeconds = 0.5f;
constexpr float kBannerStaySeconds = 3.0f;
constexpr float kMissionRowStagger = 0.2f;
const engine::Color3B kBannerColour(255, 192, 0);
const engine::Size kShadowOffset(2.0f, -2.0f);

// Without a running scene or run state the distance reads as 0, so the badge shows the whole score
// as still to run.
float runDistance() {
    GameScene* scene = GameState::getGameScene();
    const GameState* state = scene ? scene->getGameState() : nullptr;
    return state ? state->distance : 0.0f;
}

// The anchor is the top right corner, so callers place the label by its right edge and its top,
// whatever the length of the text. Null when the label cannot be made; callers check for that.
engine::Label* bannerLabel(const std::string& text) {
    engine::Label* label = engine::Label::createWithBitmapFont("fontMedium.fnt", text);
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    label->enableShadow(engine::Color4B::BLACK, kShadowOffset, 0);
    return label;
}

// The metres still to run to a score, as the badge shows them.
std::string metresLeft(int score) {
    // Sixteen characters hold any 32-bit int with its sign and the terminating zero.
    char text[16];
    // The remainder is held at 0 once the score is passed, and the cast drops the fraction: a
    // score of 1200 at distance 350.5 leaves 849.5 and reads "849".
    std::snprintf(text, sizeof text, "%d",
                  static_cast<int>(std::max(static_cast<float>(score) - runDistance(), 0.0f)));
    return text;
}

// A halo that flashes at a point of the layer, above z.
void flashHalo(engine::Node* layer, const engine::Vec2& at, int z) {
    // The point is in the layer's space, and z orders the halo among the layer's children, not
    // among those of a panel. The halo belongs to the layer and removes itself after its fade.
    engine::Sprite* halo = spriteOrEmpty("guiPowerUpHalo.png");
    halo->setBlendFunc(engine::kAdditive);
    halo->setPosition(at);
    halo->setScale(kHaloScale);
    halo->runAction(
        engine::Sequence::create(engine::FadeOut::create(kHaloSeconds), engine::RemoveSelf::create()));
    layer->addChild(halo, z);
}

} // namespace

// Looked up afresh on each call. The cast also gives null when tag 21 belongs to something other
// than a sprite, so callers need just the one null check.
engine::Sprite* GUILayer::getPowerUpSlot(int player) const {
    engine::Node* panel = getPanel(player);
    return panel ? dynamic_cast<engine::Sprite*>(panel->getChildByTag(kPowerUpSlotTag)) : nullptr;
}

void GUILayer::didPickPowerUp(GameEntityType type, const engine::Vec2& position, int player) {
    if (type == GameEntityType::PowerUpSamba) return;
    engine::Node* panel = getPanel(player);
    if (!panel) return;
    if (type == GameEntityType::PowerUpHealthPack) {
        GameScene* scene = GameState::getGameScene();
        const GameState* state = scene ? scene->getGameState() : nullptr;
        // The lives are read as they stand at the call, so the health pack must already have been
        // counted for the halo to land on the heart just regained.
        const int lives = state ? state->lives[player == 1 ? 0 : 1] : 0;
        if (lives < 1 || lives > 3) return;
        // Full hearts carry tags 4 to 6, so 2 lives give 4 + 2 - 1 = 5, the second heart. The
        // range check above keeps the tag from reaching a neighbouring child such as the
        // ammunition background at 7.
        engine::Node* heart = panel->getChildByTag(kFullHeartTag + lives - 1);
        if (!heart) return;
        // The heart's position is in the panel's space while the halo is a child of the layer, so
        // it goes through world space on the way.
        flashHalo(this, convertToNodeSpace(panel->convertToWorldSpace(heart->getPosition())),
                  heart->getLocalZOrder() + 1);
        return;
    }

    engine::Sprite* slot = getPowerUpSlot(player);
    if (!slot) return;
    const std::string frame = PowerUp::getSmallIconFrameName(type);
    // A type without a small icon still flies, as the empty picture, and the slot then takes that
    // picture on arrival.
    engine::Sprite* icon = spriteOrEmpty(frame.empty() ? "guiIconEmpty.png" : frame);
    const int iconZ = slot->getLocalZOrder() + 1;
    icon->setPosition(convertToNodeSpace(position));
    addChild(icon, iconZ);
    // Fixed at the start of the flight. Icon and target are both in the layer's space, so a slide
    // of the whole HUD carries them along together.
    const engine::Vec2 target = convertToNodeSpace(panel->convertToWorldSpace(slot->getPosition()));

    // The trail: a fading copy where the icon is, every 0.05 s until it is removed.
    icon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kTrailEvery), engine::CallFunc::create([this, icon, iconZ] {
            // The raw icon pointer holds here because this action runs on the icon itself and ends
            // with it. An icon without a frame leaves a plain empty sprite as its copy.
            engine::Sprite* copy = icon->getSpriteFrame()
                                       ? engine::Sprite::createWithSpriteFrame(icon->getSpriteFrame())
                                       : engine::Sprite::create();
            if (!copy) return;
            copy->setPosition(icon->getPosition());
            copy->setOpacity(kTrailOpacity);
            copy->runAction(engine::Sequence::create(engine::FadeOut::create(kTrailSeconds),
                                                     engine::RemoveSelf::create()));
            // One below the icon, so the trail stays behind it. The copies are children of the
            // layer, not of the icon, and so finish their fade after the icon has gone.
            addChild(copy, iconZ - 1);
        }))));
    // The slot belongs to the panel, not to the flight, so the callback holds a reference that
    // keeps it alive until the icon lands.
    engine::RefPtr<engine::Sprite> slotHeld(slot);
    icon->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kFlightSeconds, target)),
        engine::CallFunc::create([this, icon, slotHeld, target] {
            flashHalo(this, target, slotHeld->getLocalZOrder() + 1);
            // The slot takes over the frame the icon flew with; if the icon has none, the slot
            // keeps its present picture.
            if (engine::SpriteFrame* shown = icon->getSpriteFrame()) slotHeld->setSpriteFrame(shown);
        }),
        engine::RemoveSelf::create()));
}

void GUILayer::didFinishPowerUp(int player) {
    engine::Sprite* slot = getPowerUpSlot(player);
    if (!slot) return;
    // If the cache lacks the empty picture, the slot keeps what it shows.
    if (engine::SpriteFrame* empty =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("guiIconEmpty.png"))
        slot->setSpriteFrame(empty);
}

void GUILayer::didPickBonusLetter(GameEntityType type, const engine::Vec2& position) {
    const int picked = static_cast<int>(type);
    const int first = static_cast<int>(GameEntityType::BonusB);
    const int last = static_cast<int>(GameEntityType::BonusS);
    // The letters are consecutive values, which the loop and the row index below depend on; other
    // types are ignored.
    if (picked < first || picked > last) return;
    // The B's size spaces all five letters, so the row is even whatever the widths of the others.
    const engine::Size letter = spriteFrameSize("bonusLetterB.png");
    const float w = letter.width, h = letter.height;
    const float width = _layoutRect.size.width;

    std::array<engine::RefPtr<engine::Node>, 5> row;
    engine::Vec2 target;
    for (int t = first; t <= last; ++t) {
        const auto kind = static_cast<GameEntityType>(t);
        // A letter is lit when it comes before the picked one: picking N (25) lights B and O and
        // leaves N, U and S unlit. The lit N is the flying one, which lands on its unlit place.
        engine::Node* node = BonusLetter::createBonusNode(kind, picked > t);
        // 25 is the middle letter and sits at half the width, with the others 1.25 letter widths
        // apart. With a width of 480 and letters 40 wide, the places are 140, 190, 240, 290 and
        // 340.
        const engine::Vec2 place(0.5f * width + static_cast<float>(t - 25) * 1.25f * w, h);
        if (t == picked) target = place;
        // Starts two letter heights below its place, at -h, and the move below brings it back up
        // by the same amount.
        node->setPosition(place - engine::Vec2(0.0f, 2.0f * h));
        node->runAction(engine::EaseExponentialOut::create(
            engine::MoveBy::create(kLetterRiseSeconds, engine::Vec2(0.0f, 2.0f * h))));
        addChild(node, 1);
        // The landing callback uses these nodes a second later, so the row holds references in
        // case one has left the layer by then.
        row[static_cast<size_t>(t - first)] = engine::RefPtr<engine::Node>(node);
    }

    engine::Node* flying = BonusLetter::createBonusNode(type, true);
    flying->setPosition(convertToNodeSpace(position));
    addChild(flying, 1);
    const bool word = type == GameEntityType::BonusS;
    // Builds a new sequence on each call, because a running action belongs to one node and six
    // nodes need their own. The height is captured by value since the callback runs long after
    // this method returns.
    auto leave = [h] {
        return engine::Sequence::create(engine::DelayTime::create(kLetterStaySeconds),
                                        engine::EaseExponentialOut::create(engine::MoveBy::create(
                                            kLetterRiseSeconds, engine::Vec2(0.0f, -2.0f * h))),
                                        engine::RemoveSelf::create());
    };
    flying->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kFlightSeconds, target)),
        engine::CallFunc::create([this, flying, row, target, word, leave] {
            flashHalo(this, target, flying->getLocalZOrder() + 1);
            for (size_t i = 0; i < row.size(); ++i) {
                engine::Node* node = row[i].get();
                // A letter that has already left the layer is skipped.
                if (!node->getParent()) continue;
                if (word) {
                    node->runAction(engine::Sequence::create(
                        engine::DelayTime::create(kLetterPopEvery * static_cast<float>(i + 1)),
                        engine::CallFunc::create([node] {
                            // Jumps to 1.5 times and then shrinks back to a scale of 1, which is
                            // taken to be the letter's normal size.
                            node->setScale(kLetterPopScale);
                            SoundManager::playEffect("bonus.ogg");
                        }),
                        engine::ScaleTo::create(kLetterPopSeconds, 1.0f)));
                }
                node->runAction(leave());
            }
            flying->runAction(leave());
        })));
}

// Stays true while the badge slides out, until its removal at the end of that slide.
bool GUILayer::isShowingNextScoreToBeat() const {
    return getChildByTag(kNextScoreBadgeTag) != nullptr;
}

void GUILayer::showNextScoreToBeat(const UserScore& score, bool followUntilPassed) {
    // Removing the old badge also ends its actions, so its watch and its metres refresh cannot act
    // on the new one, and the tag stays unique.
    removeChildByTag(kNextScoreBadgeTag);
    engine::Node* badge = engine::Node::create();
    addChild(badge, 0, kNextScoreBadgeTag);

    engine::Sprite* frame = spriteOrEmpty("nextScoreFrame.png");
    const engine::Size frameSize = frame->getContentSize();
    const float s = kBadgeFrameScale;
    const float fw = frameSize.width, fh = frameSize.height;
    frame->setScale(s);
    badge->addChild(frame, 1);
    badge->addChild(spriteOrEmpty("nextScoreArrowRight.png"), 1);
    // The photo is 0.75 of the scaled frame's width and lies at z 0, behind the frame at z 1.
    // Without a photo the badge is shown with the frame alone.
    if (UserPhotoNode* photo = UserPhotoNode::create(score, fw * s * 0.75f)) badge->addChild(photo, 0);

    // Copied out because the callbacks below run long after the caller's reference may have ended.
    const int target = score.score;
    if (engine::Label* distance = engine::Label::createWithBitmapFont("fontMedium.fnt", metresLeft(target))) {
        distance->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        distance->setPosition(0.0f, -0.5f * fh * s);
        distance->setScale(0.75f);
        distance->enableShadow(engine::Color4B::BLACK, kShadowOffset, 0);
        badge->addChild(distance);
        distance->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(kBadgeRefreshEvery),
            engine::CallFunc::create([distance, target] { distance->setString(metresLeft(target)); }))));
    }
    const std::string name = score.isLocalPlayer ? std::string(LocalizedString("FACEBOOK_ME")) : score.name;
    if (engine::Label* label = engine::Label::createWithBitmapFont("fontMedium.fnt", name)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        label->setPosition(0.0f, 0.5f * fh * s);
        const float height = label->getContentSize().height;
        label->setScale(height > 0.0f ? std::min(fw / height, 0.6f) : 0.6f);
        label->enableShadow(engine::Color4B::BLACK, kShadowOffset, 0);
        badge->addChild(label);
    }

    // The badge starts one scaled frame width beyond the right edge and rests 0.75 of one inside
    // it. A frame 90 wide is drawn 120 wide: from the width + 120 it slides 210 to the width - 90.
    const float slide = kBadgeSlide * fw * s;
    badge->setPosition(_layoutRect.size.width + fw * s, 0.6f * _layoutRect.size.height);
    auto* entry =
        engine::EaseBackOut::create(engine::MoveBy::create(kBadgeSlideSeconds, engine::Vec2(-slide, 0.0f)));
    // The timed badge takes 0.7 s in, 2.5 s of rest and 0.7 s out, 3.9 s in all.
    if (!followUntilPassed) {
        badge->runAction(engine::Sequence::create(entry, engine::DelayTime::create(kBadgeStaySeconds),
                                                  entry->reverse(), engine::RemoveSelf::create()));
        return;
    }
    badge->runAction(entry);
    engine::Action* watch = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kBadgeCheckEvery), engine::CallFunc::create([badge, target, slide] {
            // The score must be exceeded: at a distance equal to it the badge stays.
            if (runDistance() <= static_cast<float>(target)) return;
            // The watch has to stop here, or it would start another slide out at each following
            // check, 0.01 s apart.
            badge->stopActionByTag(kBadgeWatchActionTag);
            badge->runAction(engine::Sequence::create(engine::EaseBackOut::create(engine::MoveBy::create(
                                                          kBadgeSlideSeconds, engine::Vec2(slide, 0.0f))),
                                                      engine::RemoveSelf::create()));
        })));
    // The callback finds the watch by this tag, so it must be set for the stop to work.
    watch->setTag(kBadgeWatchActionTag);
    badge->runAction(watch);
}

void GUILayer::runBannerMotion(engine::Node* banner) {
    auto* in = engine::EaseExponentialOut::create(
        engine::MoveBy::create(kBannerSeconds, engine::Vec2(-0.5f * _layoutRect.size.width, 0.0f)));
    banner->runAction(engine::Sequence::create(in, engine::DelayTime::create(kBannerStaySeconds),
                                               in->reverse(), engine::RemoveSelf::create()));
}

void GUILayer::showNewRecord(const UserScore&) {
    if (engine::Label* label = bannerLabel(LocalizedString("GAME_OVER_NEW_RECORD"))) {
        label->setColor(kBannerColour);
        // The anchor is at the top, so a height of 1.5 labels leaves half a label's height free
        // beneath the text.
        label->setPosition(kBannerStart * _layoutRect.size.width,
                           _layoutRect.origin.y + 1.5f * label->getContentSize().height);
        addChild(label, 0);
        runBannerMotion(label);
    }
    // Plays even when the label could not be made.
    SoundManager::playEffect("bonus.ogg");
}

void GUILayer::showLevelEntry(const std::string& title, int stageNumber) {
    engine::Label* number = bannerLabel(LocalizedFormat("GAME_LEVEL_ENTRY", stageNumber));
    engine::Label* name = bannerLabel(title);
    // Both lines or neither: a title is not shown without its number.
    if (!number || !name) return;
    number->setColor(kBannerColour);
    const float height = name->getContentSize().height;
    // With a title 40 high, its top lies 50 above the bottom and the number's top at 90, directly
    // over it.
    const engine::Vec2 at(_layoutRect.origin.x + kBannerStart * _layoutRect.size.width,
                          _layoutRect.origin.y + 1.25f * height);
    name->setPosition(at);
    number->setPosition(at + engine::Vec2(0.0f, height));
    addChild(name, 0);
    addChild(number, 0);
    runBannerMotion(name);
    runBannerMotion(number);
}

void GUILayer::showMissions() {
    GameScene* scene = GameState::getGameScene();
    const GameState* state = scene ? scene->getGameState() : nullptr;
    if (!state || state->missions.empty()) return;
    const float width = _layoutRect.size.width, height = _layoutRect.size.height;
    const engine::Node* panel = getPanel(1);
    // Twice the panel's height is set aside at the top for the HUD; without a panel nothing is,
    // and the rows spread over the full height.
    const float a = 2.0f * (panel ? panel->getContentSize().height : 0.0f);
    const float b = height - 1.5f * a;
    const engine::Size rowSize(0.4f * width, 0.23f * b);
    const float d = std::min(1.3f * spriteFrameSize(MissionRow::kSizeFrame).height, 0.33f * b);
    // For a height of 640, a panel 40 high and a row frame 100 high: a is 80, b is 520, and d is
    // the smaller of 130 and 171.6. The first row is then at 640 + 195 - 340 = 495, the next at
    // 365 and 235.
    const float top = (_layoutRect.origin.y + height) + 1.5f * d - (0.5f * b + a);
    int i = 0;
    for (Mission* mission : state->missions) {
        // Counted before the row is made, so a row that fails leaves its gap and its turn in the
        // stagger.
        ++i;
        MissionRow* row = MissionRow::create(mission, rowSize, false);
        if (!row) continue;
        // Starts at 0.2 - 0.5 = -0.3 of the width and rests at 0.2, half a row's width from the
        // left edge.
        row->setPosition(0.5f * rowSize.width - 0.5f * width, top - d * static_cast<float>(i - 1));
        if (mission->isAccomplished()) row->enableTransparency();
        addChild(row, 0);
        auto* in = engine::EaseExponentialOut::create(
            engine::MoveBy::create(kBannerSeconds, engine::Vec2(0.5f * width, 0.0f)));
        // Each row waits 0.2 s longer than the one before. With four missions the last sets off at
        // 0.8 s and is gone at 0.8 + 0.5 + 3 + 0.5 = 4.8 s.
        row->runAction(engine::Sequence::create(
            engine::DelayTime::create(kMissionRowStagger * static_cast<float>(i)), in,
            engine::DelayTime::create(kBannerStaySeconds), in->reverse(), engine::RemoveSelf::create()));
    }
}
