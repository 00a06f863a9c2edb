/*
 * Shows the local player's standing, or a spinner or message while there is none. configure builds
 * the fixed parts, registers for the manager's and the timer's events, starts a login or first
 * load if needed, and then calls refresh. From then on those events lead back to refresh, which
 * holds no data of its own: it reads the manager's present state and sets the visibility and texts
 * from it.
 */
#include "online/LeaderboardResume.h"

#include <new>

#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/Spinner.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "menus/MenuLayer.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardNodes.h"
#include "online/LeaderboardTimerNode.h"

using LeaderboardNodes::setText;

namespace {
const engine::Color3B kTimerColor(200, 200, 200);

// A score or rank below 1 is no value yet.
std::string valueOrDash(int value) {
    return value < 1 ? "-" : NumberFormat::formatInteger(value);
}
} // namespace

LeaderboardResume* LeaderboardResume::create() {
    return engine::createRef(new (std::nothrow) LeaderboardResume(), [](LeaderboardResume* resume) {
        if (!resume->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, resume))
            return false;
        resume->configure();
        return true;
    });
}

LeaderboardResume::~LeaderboardResume() {
    // The callbacks registered in configure capture this, so they must not outlive the node.
    engine::Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
}

void LeaderboardResume::configure() {
    // A child of the summary and not of the container, because the container is hidden just when
    // the spinner is needed. It starts hidden; refresh decides when it shows.
    if (Spinner* spinner = Spinner::create()) {
        addChild(spinner, kSpinnerZ, kSpinnerTag);
        spinner->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        spinner->setVisible(false);
    }
    engine::Node* container = getContainer();
    // A layout without the container or the menu leaves the buttons unconnected, but the rest is
    // still set up.
    if (engine::Node* menu = container ? container->getChildByTag(kMenuTag) : nullptr) {
        if (auto* show = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kShowButtonTag)))
            show->setCallback([this](engine::Ref*) { didTapShowLeaderboardButton(); });
        if (auto* settings = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kSettingsButtonTag))) {
            settings->setCallback([this](engine::Ref*) { didTapSettingsButton(); });
            // Transparent but not switched to invisible with setVisible; its callback stays in
            // place.
            settings->setOpacity(0);
        }
    }
    // The captions do not depend on the player, so they are set once here and refresh leaves them
    // alone.
    setText(container, kShowCaptionTag, LocalizedString("LEADERBOARD_SHOW"));
    setText(container, kScoreCaptionTag, LocalizedString("LEADERBOARD_SCORE"));
    setText(container, kRankCaptionTag, LocalizedString("LEADERBOARD_RANK"));

    if (container) {
        if ((_timer = LeaderboardTimerNode::create(engine::Vec2(0.0f, 0.5f)))) {
            // As a child of the container the countdown is hidden along with it while there is no
            // data.
            container->addChild(_timer);
            if (engine::Label* label = _timer->getLabel()) label->setColor(kTimerColor);
            if (engine::Node* mark = container->getChildByTag(kTimerMarkTag)) {
                // The mark has the same parent as the timer, so its position can be taken over
                // without conversion. It only serves as a place holder and is then hidden.
                _timer->setPosition(mark->getPosition());
                mark->setVisible(false);
            }
        }
    }

    // One handler is enough for these events, since refresh looks at the manager and not at which
    // event came.
    for (const std::string* name : {&LeaderboardManager::LeaderboardManagerDidLogin,
                                    &LeaderboardManager::LeaderboardManagerDidRefreshLeaderboard,
                                    &LeaderboardManager::LeaderboardManagerDidUpdateMyPlayerData})
        LeaderboardNodes::listen(this, *name, [this] { refresh(); });
    LeaderboardNodes::listen(this, LeaderboardTimerNode::LeaderboardTimerNodeDidResetTimer,
                             [this] { didResetTimer(); });

    LeaderboardManager* manager = LeaderboardManager::getInstance();
    // Runs after the listeners are in place, so an event sent during the call is not missed. A
    // manager that is logged in and has data, or is already refreshing, is left alone; the refresh
    // below then shows whatever state it is in.
    if (!manager->isLogged())
        manager->login();
    else if (!manager->hasData() && !manager->isRefreshing())
        manager->refreshLeaderboard(false);
    refresh();
}

void LeaderboardResume::refresh() {
    LeaderboardManager* manager = LeaderboardManager::getInstance();
    engine::Node* spinner = getChildByTag(kSpinnerTag);
    engine::Label* message = LeaderboardNodes::labelOf(this, kMessageTag);
    engine::Node* container = getContainer();
    // Data takes precedence over a running refresh: the old values stay on screen, without a
    // spinner, until an event brings new ones.
    if (manager->hasData()) {
        if (spinner) spinner->setVisible(false);
        if (message) message->setVisible(false);
        if (!container) return;
        container->setVisible(true);
        const LeaderboardPlayer me = manager->myPlayer();
        // The scale comes from the node now under the tag and is handed on, because this runs
        // again on each refresh.
        if (engine::Node* placeholder = container->getChildByTag(kFlagTag))
            LeaderboardNodes::replaceWithFlag(container, kFlagTag, me.countryCode, placeholder->getScale());
        setText(container, kNameTag, me.name);
        setText(container, kValue1Tag, NumberFormat::formatInteger(me.value1));
        setText(container, kValue2Tag, NumberFormat::formatInteger(me.value2));
        setText(container, kValue3Tag, NumberFormat::formatInteger(me.value3));
        // Score and rank show a dash below 1, whereas the three values above are printed as
        // numbers even at 0.
        setText(container, kScoreTag, valueOrDash(me.score));
        setText(container, kRankTag, valueOrDash(me.rank));
        // Comes after the name is set, because the fit depends on the text in the label.
        LeaderboardNodes::fitToBox(LeaderboardNodes::labelOf(container, kNameTag),
                                   container->getChildByTag(kNameBoxTag));
        return;
    }
    if (container) container->setVisible(false);
    const bool refreshing = manager->isRefreshing();
    if (spinner) spinner->setVisible(refreshing);
    if (message) {
        // Recomputed from the current width: a summary 300 wide gives lines of at most 270.
        message->setMaxLineWidth(kMessageLineWidth * getContentSize().width);
        message->setString(LocalizedString(manager->mustUpdateGame() ? "LEADERBOARD_PLAYER_MUST_UPDATE_GAME"
                                                                     : "LEADERBOARD_PLAYER_CANT_CONNECT"));
        // The message and the spinner exclude each other. The text is set even while hidden.
        message->setVisible(!refreshing);
    }
}

void LeaderboardResume::didResetTimer() {
    // true forces the load, unlike the false in configure. The redraw after it picks up the
    // manager's state at once, without waiting for an event.
    LeaderboardManager::getInstance()->refreshLeaderboard(true);
    refresh();
}

void LeaderboardResume::didTapShowLeaderboardButton() {
    // The parent is looked up at the tap, not stored. Under a parent that is no MenuLayer the tap
    // does nothing.
    if (auto* menu = dynamic_cast<MenuLayer*>(getParent())) menu->didTapLeaderboardItem();
}

void LeaderboardResume::didTapSettingsButton() {
    if (auto* menu = dynamic_cast<MenuLayer*>(getParent())) menu->didTapSettingsItem();
}
