/*
 * Shows a countdown to the leaderboard reset in a child label and starts the next period by itself
 * when it runs out. configure() takes the period and remaining time from the manager; after that
 * update() compares a fixed end time with the clock on each frame, so uneven frames add no drift.
 */
#include "online/LeaderboardTimerNode.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "core/text/TimeUtil.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "online/LeaderboardManager.h"

const std::string LeaderboardTimerNode::LeaderboardTimerNodeDidResetTimer =
    "LeaderboardTimerNodeDidResetTimer";

LeaderboardTimerNode* LeaderboardTimerNode::create(const engine::Vec2& anchor) {
    return engine::createRef(new (std::nothrow) LeaderboardTimerNode(), [&](LeaderboardTimerNode* timer) {
        if (!timer->engine::Node::init()) return false;
        timer->configure(anchor);
        return true;
    });
}

// The label is optional: if it cannot be made, the timer still runs and sends its event.
void LeaderboardTimerNode::configure(const engine::Vec2& anchor) {
    LeaderboardManager* manager = LeaderboardManager::getInstance();
    _periodLength = static_cast<float>(manager->getLeaderboardResetInterval());
    resetTime(static_cast<float>(manager->getRemainingTimeToLeaderboardReset()));
    if (engine::Label* label = engine::Label::createWithBitmapFont(kFont, "", engine::TextHAlignment::Left)) {
        label->setAnchorPoint(anchor);
        label->setPosition(0.0f, 0.0f);
        addChild(label, 0, kLabelTag);
    }
    scheduleUpdate();
}

void LeaderboardTimerNode::resetTime(float seconds) {
    _endTime = TimeUtil::nowSeconds() + seconds;
}

engine::Label* LeaderboardTimerNode::getLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kLabelTag));
}

// Each part is rounded down: 3725.9 seconds gives 1, 2 and 5, shown as "01:02:05".
std::string LeaderboardTimerNode::format(double remaining) {
    const double hours = std::floor(remaining / 3600.0);
    const double minutes = std::floor((remaining - hours * 3600.0) / 60.0);
    const double seconds = std::floor(remaining - hours * 3600.0 - minutes * 60.0);
    char text[48];
    std::snprintf(text, sizeof(text), "%.2d:%.2d:%.2d", static_cast<int>(hours), static_cast<int>(minutes),
                  static_cast<int>(seconds));
    return text;
}

void LeaderboardTimerNode::update(float dt) {
    engine::Node::update(dt);
    const double now = TimeUtil::nowSeconds();
    double remaining = _endTime - now;
    if (remaining < 0.0) {
        // The next period starts where this one ended (a late frame shortens it); the sum is
        // taken in single precision, as the period's length is kept.
        _endTime = now + (static_cast<float>(remaining) + _periodLength);
        // Sent after _endTime has moved on, and remaining is read again below, so an end time
        // changed during the dispatch is the one shown.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            LeaderboardTimerNodeDidResetTimer, this);
        remaining = _endTime - now;
    }
    if (engine::Label* label = getLabel()) {
        const std::string text = format(remaining);
        // The text changes about once a second, so the comparison spares the label an update on
        // most frames.
        if (text != label->getString()) label->setString(text);
    }
}
