/*
 * Turns events posted during play into rows that show one after another. Three listeners each feed
 * a queue of their own, and an arrival starts a row only when it is the sole entry in the three
 * queues together. From then on the chain drives itself: a row's action sequence ends in a
 * didFinish method, which drops the front entry and asks showNext for the next one. This works
 * only while a shown entry stays at the front of its queue, because the total count doubles as the
 * sign that something is on screen.
 */
#include "hud/NotificationLayer.h"

#include <cstdio>
#include <new>

#include "career/Mission.h"
#include "career/MissionRow.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/services/GAHelper.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "online/ScoreBeatenRow.h"
#include "rewards/Achievement.h"
#include "rewards/AchievementRow.h"
#include "world/markers/Buoy.h"

NotificationLayer* NotificationLayer::create() {
    return engine::createRef(new (std::nothrow) NotificationLayer());
}

bool NotificationLayer::init() {
    if (!engine::Layer::init()) return false;
    using Handler = void (NotificationLayer::*)(engine::CustomEvent*);
    // The names are held by reference, so the table is for use inside init only. Its row count has
    // to match the loop bound and the size of _listeners.
    const struct {
        const std::string& name;
        Handler handler;
    } rows[] = {
        {Mission::MissionAccomplishedNotification, &NotificationLayer::missionNotification},
        {Achievement::AchievementAccomplishedNotification, &NotificationLayer::achievementNotification},
        {Buoy::ScoreBeatenNotification, &NotificationLayer::scoreBeatenNotification},
    };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (size_t i = 0; i < 3; ++i) {
        // Copied into a local because the lambda captures it by value and is called long after the
        // table has gone.
        const Handler handler = rows[i].handler;
        _listeners[i] = engine::CustomEventListener::create(
            rows[i].name, [this, handler](engine::CustomEvent* event) { (this->*handler)(event); });
        dispatcher->addListener(_listeners[i].get(), this);
    }
    return true;
}

// The lambdas hold a bare this, so the listeners have to leave the dispatcher before the object
// does. A slot is still null when init stopped early.
NotificationLayer::~NotificationLayer() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto& listener : _listeners)
        if (listener) dispatcher->removeListener(listener.get());
}

void NotificationLayer::missionNotification(engine::CustomEvent* event) {
    auto* mission = static_cast<Mission*>(event->getUserData());
    if (!mission) {
        engine::logWarning("NotificationLayer: a mission notice without its mission is ignored");
        return;
    }
    _missions.push_back(mission);
    didQueue();
}

void NotificationLayer::achievementNotification(engine::CustomEvent* event) {
    auto* achievement = static_cast<Achievement*>(event->getUserData());
    if (!achievement) {
        engine::logWarning("NotificationLayer: an achievement notice without its achievement is ignored");
        return;
    }
    _achievements.push_back(achievement);
    didQueue();
}

void NotificationLayer::scoreBeatenNotification(engine::CustomEvent* event) {
    const auto* score = static_cast<const UserScore*>(event->getUserData());
    if (!score) {
        engine::logWarning("NotificationLayer: a beaten-score notice without its score is ignored");
        return;
    }
    // Copied before didQueue, which may build a row from the front entry at once.
    _scores.push_back(*score);
    didQueue();
}

// Called after the push, so a count of 1 means the new entry is alone. With a row on screen its
// entry is still queued, the count is at least 2, and the newcomer waits for a didFinish method to
// reach it.
void NotificationLayer::didQueue() {
    if (queuedCount() == 1) showNext();
}

// The priority is judged afresh after each row. With two missions queued and the first on screen,
// a score that arrives now shows before the second mission.
void NotificationLayer::showNext() {
    if (!_scores.empty())
        showNextScoreBeaten();
    else if (!_missions.empty())
        showNextMissionAccomplished();
    else if (!_achievements.empty())
        showNextAchievementAccomplished();
}

void NotificationLayer::showNextScoreBeaten() {
    if (_scores.empty()) return;
    runRow(ScoreBeatenRow::create(_scores.front(), engine::Size()), &NotificationLayer::didFinishScoreBeaten);
}

// The design event goes out when the mission's turn comes, not when it arrives, and also when its
// row could not be made. A mission with id 7 reports "Mission:7:completed"; even an 11-character
// id needs only 30 of the 48 bytes.
void NotificationLayer::showNextMissionAccomplished() {
    if (_missions.empty()) return;
    Mission* mission = _missions.front();
    runRow(MissionRow::create(mission, engine::Size(), false),
           &NotificationLayer::didFinishMissionAccomplished);
    char event[48];
    std::snprintf(event, sizeof event, "Mission:%d:completed", mission->id);
    GAHelper::addDesignEvent(event, GameManager::getInstance()->_gamesPlayedInRange);
}

void NotificationLayer::showNextAchievementAccomplished() {
    if (_achievements.empty()) return;
    Achievement* achievement = _achievements.front();
    runRow(AchievementRow::create(achievement, engine::Size()),
           &NotificationLayer::didFinishAchievementAccomplished);
    char event[48];
    std::snprintf(event, sizeof event, "Medal:%d:completed", achievement->getId());
    GAHelper::addDesignEvent(event);
}

void NotificationLayer::runRow(engine::Node* row, void (NotificationLayer::*finished)()) {
    if (!row) {
        // The entry still leaves its queue, or everything behind it would wait for good.
        engine::logError("NotificationLayer: a notice row could not be made; it is skipped");
        runAction(engine::CallFunc::create([this, finished] { (this->*finished)(); }));
        return;
    }
    // Anchored at its top middle and placed at y 0, the row starts wholly below the bottom edge.
    row->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    row->setPosition(engine::Vec2(0.5f * getContentSize().width, 0.0f));
    addChild(row, 0, kRowTag);
    // The content size leaves out the row's own scale, hence the factor. A row 120 high at scale
    // 0.5 rises by 60, which brings its bottom edge to y 0.
    const engine::Vec2 rise(0.0f, row->getContentSize().height * row->getScaleY());
    engine::ActionInterval* up = engine::EaseBackOut::create(engine::MoveBy::create(kMoveSeconds, rise));
    engine::ActionInterval* down = engine::EaseBackIn::create(engine::MoveBy::create(kMoveSeconds, -rise));
    // The row gives up its tag before the next one is added; it leaves right after.
    engine::CallFunc* end = engine::CallFunc::create([this, row, finished] {
        row->setTag(-1);
        (this->*finished)();
    });
    // The row runs the sequence itself: 0.5 s up, 2 s standing, 0.5 s down, so three queued
    // notices take about 9 s. The removal comes last because the end callback still uses the row.
    row->runAction(engine::Sequence::create(up, engine::DelayTime::create(kStandSeconds), down, end,
                                            engine::RemoveSelf::create()));
    SoundManager::playEffect(kSound);
}

void NotificationLayer::didFinishScoreBeaten() {
    // Arrivals go to the back, so the front is still the entry whose row just ended. The check
    // matters because popping an empty deque is undefined.
    if (!_scores.empty()) _scores.pop_front();
    showNext();
}

void NotificationLayer::didFinishMissionAccomplished() {
    if (!_missions.empty()) _missions.pop_front();
    showNext();
}

void NotificationLayer::didFinishAchievementAccomplished() {
    if (!_achievements.empty()) _achievements.pop_front();
    showNext();
}
