/*
 * Fills the labels, letters and day cells once in configure, which create runs only after the
 * layout is read, because the labels and letters are looked up by tag among the node's children.
 * From then on update adds the frame times to one file-wide accumulator and rewrites the countdown
 * when it passes a second. A label or letter that is missing is skipped.
 */
#include "rewards/DailyRewardNode.h"

#include <new>

#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/scene/Label.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardDayCell.h"

namespace {

float gAccumulator = 0.0f;

void setLabel(engine::Node* node, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node->getChildByTag(tag))) label->setString(text);
}

} // namespace

float DailyRewardNode::getAccumulator() {
    return gAccumulator;
}

void DailyRewardNode::setAccumulator(float seconds) {
    // The static's initializer runs once, so the reset hook is registered a single time, before
    // the first value is stored.
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("dailyRewardCountdown", nullptr,
                                                       [] { gAccumulator = 0.0f; });
        return true;
    }();
    (void)hooked;
    gAccumulator = seconds;
}

DailyRewardNode* DailyRewardNode::create() {
    return engine::createRef(new (std::nothrow) DailyRewardNode(), [](DailyRewardNode* n) {
        if (!n->init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, n)) return false;
        n->configure();
        return true;
    });
}

void DailyRewardNode::configure() {
    setLabel(this, kTitleTag, LocalizedString("DAILY_REWARD_TITLE"));
    const GameEntityType next = DailyReward::getNextBonusLetter();
    if (next != GameEntityType::None) {
        setLabel(this, kCaptionTag, LocalizedString("DAILY_REWARD_REMAINING"));
        // The letters from today's next one on are still to collect.
        const int collected = static_cast<int>(next) - static_cast<int>(GameEntityType::BonusB);
        // With the third letter next, collected is 2 and i runs from 2 to 4, dimming tags 5 to 7.
        // This relies on the five letters being consecutive in GameEntityType.
        for (int i = collected; i < DailyRewardDayCell::kDays; ++i) {
            engine::Node* letter = getChildByTag(kFirstLetterTag + i);
            if (!letter) continue;
            letter->setCascadeOpacityEnabled(true); // with whatever the picture holds
            letter->setOpacity(kPendingLetterOpacity);
        }
    } else {
        setLabel(this, kCaptionTag, LocalizedString("DAILY_REWARD_NEXT"));
    }
    // Written at once, so the label need not wait for the accumulator, which may still hold a part
    // of a second from an earlier pop-up.
    writeCountdown();
    for (int day = 1; day <= DailyRewardDayCell::kDays; ++day)
        updatePrize(day);
    scheduleUpdate();
}

void DailyRewardNode::updatePrize(int day) {
    DailyRewardDayCell::draw(this, day, DailyRewardDayCell::Screen::PopUp);
}

void DailyRewardNode::update(float dt) {
    setAccumulator(gAccumulator + dt);
    // At 0.99 a frame of 0.02 gives 1.01 and a rewrite; a sum of exactly 1 still waits.
    if (gAccumulator <= 1.0f) return;
    setAccumulator(0.0f);
    writeCountdown();
}

void DailyRewardNode::writeCountdown() {
    setLabel(this, kCountdownTag, DailyReward::getRemainingTimeToNextDailyRewardFormatted());
}
