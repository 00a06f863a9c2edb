/*
 * Draws one day of the bonus cycle into children that a layout has already placed, found by a base
 * tag plus the day. draw reads the level, the next letter, the rewarded flag and the day's prize
 * type from DailyReward, and derives from them the label colours, the dimming, the pulse and the
 * choice of picture. It keeps no state of its own, so a cell is brought up to date by drawing it
 * again. The screen argument decides which day pulses and whether an earlier pulse is cleared
 * first.
 */
#include "rewards/DailyRewardDayCell.h"

#include <string>

#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

using Prize = DailyRewardPrizeType;

// By prize type 1 to 6; the first row stands for a type outside them.
constexpr engine::Color3B kItemColor(207, 253, 75);
// The row order must follow the numbers of DailyRewardPrizeType: Carriage is 3 and reads the
// fourth row. A new type needs its row here and a wider bound in getLook.
const DailyRewardDayCell::Look kLooks[] = {
    {engine::Color3B(255, 243, 47), "dailyRewardCoins.png", "dailyRewardCoinsAccomplished.png"},
    {kItemColor, "dailyRewardSambinho.png", "dailyRewardSambinhoAccomplished.png"},
    {kItemColor, "dailyRewardHan.png", "dailyRewardHanAccomplished.png"},
    {kItemColor, "dailyRewardCarriage.png", "dailyRewardCarriageAccomplished.png"},
    {kItemColor, "dailyRewardBike.png", "dailyRewardBikeAccomplished.png"},
    {engine::Color3B(255, 243, 47), "dailyRewardCoins.png", "dailyRewardCoinsAccomplished.png"},
    {engine::Color3B(149, 203, 38), "dailyRewardSpecialCoins.png", "dailyRewardSpecialCoinsAccomplished.png"},
};

const char* itemNameKey(Prize type) {
    switch (type) {
    case Prize::Sambinho:
        return "AVATAR_SAMBINHO_NAME";
    case Prize::Han:
        return "AVATAR_HAN_NAME";
    case Prize::Carriage:
        return "VEHICLE_CARRIAGE_NAME";
    case Prize::Bike:
        return "VEHICLE_BIKE_NAME";
    default:
        // Null tells getPrizeText that the prize is an amount, not a named item.
        return nullptr;
    }
}

} // namespace

const DailyRewardDayCell::Look& DailyRewardDayCell::getLook(DailyRewardPrizeType type) {
    const int index = static_cast<int>(type);
    return index >= 1 && index <= 6 ? kLooks[index] : kLooks[0];
}

std::string DailyRewardDayCell::getPrizeText(int day, DailyRewardPrizeType type) {
    if (const char* key = itemNameKey(type)) return LocalizedString(key);
    if (type == Prize::SpecialCoins)
        return LocalizedFormat("DAILY_REWARD_SPECIAL_COINS",
                               NumberFormat::formatInteger(DailyReward::getRewardSpecialCoinsWithLevel(day)));
    // Coins end up here, and so does None, matching the coin look that getLook gives it.
    return LocalizedFormat("DAILY_REWARD_COINS",
                           NumberFormat::formatInteger(DailyReward::getRewardCoinsWithLevel(day)));
}

void DailyRewardDayCell::draw(engine::Node* node, int day, Screen screen) {
    // didTapGetPrize passes the current level without checking it, so a level of 0 has to be
    // harmless here.
    if (!node || day < 1 || day > kDays) return;
    auto* image = dynamic_cast<engine::Sprite*>(node->getChildByTag(kImageTag + day));
    auto* dayLabel = dynamic_cast<engine::Label*>(node->getChildByTag(kDayLabelTag + day));
    auto* prizeLabel = dynamic_cast<engine::Label*>(node->getChildByTag(kPrizeLabelTag + day));
    if (image && screen == Screen::Prize) {
        // A redraw after the claim may catch the picture halfway through a fade; without this the
        // old pulse would go on over the accomplished picture.
        image->stopAllActions();
        image->setOpacity(255);
    }

    // The order matters: getLevel applies a day change to the store, while isRewarded only reads
    // it. Asked first, isRewarded could still report a prize that the new day has dropped.
    const int level = DailyReward::getLevel();
    const bool wordComplete = DailyReward::getNextBonusLetter() == GameEntityType::None;
    const bool rewarded = DailyReward::isRewarded();
    const Prize type = DailyReward::getRewardTypeWithLevel(day);
    const Look& look = getLook(type);

    if (dayLabel) {
        dayLabel->setString(LocalizedFormat("DAILY_REWARD_DAY", day));
        // At level 2 with letters missing, days 1 to 3 are white. Completing the word makes the
        // level 3 and the same three stay white, as day 4 cannot start before tomorrow.
        const bool reached = level >= day || (!wordComplete && day == level + 1);
        dayLabel->setColor(reached ? engine::Color3B::WHITE : engine::Color3B::GRAY);
    }
    if (prizeLabel) {
        prizeLabel->setAlignment(engine::TextHAlignment::Center);
        if (image)
            prizeLabel->setMaxLineWidth(image->getContentSize().width * kLabelWidthOfImage *
                                        image->getScaleX());
        prizeLabel->setString(getPrizeText(day, type));
        prizeLabel->setColor(look.color);
        prizeLabel->enableShadow(); // over the prize's picture
    }

    // Out of reach: more than a day ahead, or tomorrow's while today's word is complete.
    if (day != 1 && (level < day - 1 || (day == level + 1 && wordComplete))) {
        // At level 1 with letters missing, days 3 to 5 are dimmed; once the word is complete, day
        // 2 would be tomorrow's. Day 1 is never dimmed.
        if (image) image->setOpacity(kDimmedOpacity);
        if (prizeLabel) prizeLabel->setOpacity(kDimmedOpacity);
    }
    // At level 2 the prize screen pulses day 2 until it is claimed, while the other screen pulses
    // day 3 as long as letters are missing.
    const bool pulses =
        screen == Screen::Prize ? day == level && !rewarded : day == level + 1 && !wordComplete;
    if (image && pulses)
        image->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(kPulseHalfTime, 255),
                                     engine::FadeTo::create(kPulseHalfTime, kDimmedOpacity))));

    // At level 3 with the word complete, days 1 and 2 count as won and day 3 joins them on the
    // claim. If letters are missing, level 3 dates from an earlier day, so its cell counts as won
    // whatever the flag says.
    const bool won = day < level || (day == level && (!wordComplete || rewarded));
    if (image) image->setSpriteFrame(won ? look.accomplishedImage : look.image);
}
