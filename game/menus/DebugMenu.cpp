/*
 * Lets a tester move the profile's military rank and try the ads from inside the running game.
 * addButton places the entry button, whose tap builds the overlay on whatever scene is running by
 * then. Each button of the overlay plays the open sound and calls one method. The two rank steps
 * edit missions and ranks, save the profile, set didChangeRange and refresh the info text; close
 * reads that flag to choose between dropping the overlay and loading a new scene. Ad results come
 * back as custom events and appear as short messages.
 */
#include "menus/DebugMenu.h"

#if SKERRIN_DEVELOPER_MENU
#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <vector>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "core/services/AdHelper.h"
#include "core/services/Devices.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Scene.h"
#include "play/GameScene.h"

namespace {

const char* const kOpenSound = "buttonOpen.ogg";

// A title at scale 0.6 with a black shadow; the item is as large as the text is drawn, so it is
// centred where it is placed and takes touches on the text only.
engine::MenuItemLabel* button(const char* title, const engine::MenuItem::Callback& callback) {
    engine::Label* label = engine::Label::createWithBitmapFont(DebugMenu::kFont, title);
    if (!label) return nullptr;
    label->setScale(DebugMenu::kButtonScale);
    label->enableShadow(engine::Color4B::BLACK, engine::Size(2, -2), 0);
    engine::MenuItemLabel* item = engine::MenuItemLabel::create(label, callback);
    if (!item) return nullptr;
    const engine::Size& size = label->getContentSize();
    // A label of 200 x 50 at scale 0.6 gives an item of 120 x 30.
    item->setContentSize(
        engine::Size(size.width * DebugMenu::kButtonScale, size.height * DebugMenu::kButtonScale));
    return item;
}

// Scale that keeps the label within 90 % of the width, never above `cap`.
float fittedScale(const engine::Label* label, float width, float cap) {
    // The content size leaves out the label's own scale, so fitting the same label again does not
    // compound. At width 480 and cap 0.6, a label 800 wide gets 0.9 * 480 / 800 = 0.54, while one
    // 400 wide would get 1.08 and is held at 0.6. An empty text has width 0 and takes the cap,
    // which avoids a division by zero.
    const float labelWidth = label->getContentSize().width;
    return labelWidth > 0.0f ? std::min(0.9f * width / labelWidth, cap) : cap;
}

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

} // namespace

const char* const DebugMenu::kLastLevelMessage = "Ya estás en el último nivel";
const char* const DebugMenu::kFirstLevelMessage = "Ya estás en el primer nivel";

void DebugMenu::addButton(engine::Node* node) {
    // The device check sits here and not in create, so code that makes the overlay directly
    // bypasses it.
    if (!node || !Devices::isTestDevice()) return;
    engine::MenuItemLabel* item = button("DBG", [](engine::Ref*) {
        SoundManager::playEffect(kOpenSound);
        // The scene is looked up at the tap, and the callback captures nothing, so it does not
        // depend on the node the button was added to.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (DebugMenu* overlay = scene ? DebugMenu::create() : nullptr) scene->addChild(overlay, INT_MAX);
    });
    if (!item) return;
    engine::Menu* menu = engine::Menu::create(item);
    if (!menu) return;
    menu->setPosition(0.0f, 0.0f);
    // Its centre one drawn size in from the top-left corner.
    const engine::Size& size = item->getContentSize();
    item->setPosition(size.width, node->getContentSize().height - size.height);
    node->addChild(menu, INT_MAX);
}

DebugMenu* DebugMenu::create() {
    return engine::createRef(new (std::nothrow) DebugMenu());
}

DebugMenu::~DebugMenu() {
    // The event callbacks capture this, so they must not outlive the overlay.
    dispatcher()->removeListenersForNode(this);
}

bool DebugMenu::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 200))) return false;
    _touchListener = engine::TouchListener::create();
    if (!_touchListener) return false;
    _touchListener->setSwallowTouches(true);
    // Returning true claims the touch, which together with swallowing keeps it from the listeners
    // behind the overlay.
    _touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher()->addListener(_touchListener.get(), this);
    dispatcher()->addListener(engine::CustomEventListener::create(
                                  AdHelper::AdHelperVideoFinishedNotification,
                                  [this](engine::CustomEvent*) { showMessage("Video reward completado"); }),
                              this);
    dispatcher()->addListener(engine::CustomEventListener::create(
                                  AdHelper::AdHelperVideoCancelledNotification,
                                  [this](engine::CustomEvent*) { showMessage("Video reward cancelado"); }),
                              this);

    const engine::Size size = getContentSize();
    infoLabel = engine::Label::createWithBitmapFont(kFont, "", engine::TextHAlignment::Center);
    if (infoLabel) {
        infoLabel->setPosition(0.5f * size.width, 0.85f * size.height);
        addChild(infoLabel);
        updateInfoLabel();
    }

    struct Row {
        const char* title;
        void (DebugMenu::*action)();
    };
    static constexpr Row kRows[] = {
        {"Subir nivel", &DebugMenu::levelUp},
        {"Bajar nivel", &DebugMenu::levelDown},
        {"Mostrar interstitial", &DebugMenu::showInterstitial},
        {"Mostrar video reward", &DebugMenu::showVideoReward},
        {"Cerrar", &DebugMenu::close},
    };
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return true;
    menu->setPosition(0.0f, 0.0f);
    int i = 0;
    for (const Row& row : kRows) {
        // The member pointer is copied into the callback, which runs long after the loop variable
        // has gone.
        const auto action = row.action;
        engine::MenuItemLabel* item = button(row.title, [this, action](engine::Ref*) {
            SoundManager::playEffect(kOpenSound);
            (this->*action)();
        });
        if (item) {
            // Rows run down from 0.68 of the height in steps of 0.12, so the five stand at 0.68,
            // 0.56, 0.44, 0.32 and 0.20. That keeps them between the info text at 0.85 and the
            // messages at 0.08; a sixth row would land on the messages.
            item->setPosition(0.5f * size.width, 0.68f * size.height - 0.12f * size.height * i);
            menu->addChild(item);
        }
        // Counted even when a button could not be made, so the other rows keep their places.
        ++i;
    }
    addChild(menu);
    return true;
}

void DebugMenu::updateInfoLabel() {
    if (!infoLabel) return;
    const MilitarRange* rank = MilitarRange::getCurrentRange();
    const std::string id = Devices::getAdvertisingId();
    char text[512];
    // snprintf cuts the text at 511 characters, so a long name or id cannot overrun the buffer.
    std::snprintf(text, sizeof text, "Nivel %d: %s\nAd ID: %s", rank->level, rank->name.c_str(), id.c_str());
    infoLabel->setString(text);
    // Fitted after the text is set, since the scale depends on the new width.
    infoLabel->setScale(fittedScale(infoLabel, getContentSize().width, kInfoScale));
}

void DebugMenu::completeRange(MilitarRange* rank) {
    for (Mission* mission : Mission::getMissions(rank->type)) {
        mission->setIsAccomplished(true);
        mission->setIsRewarded(true);
    }
    rank->setRewarded(true);
}

void DebugMenu::levelUp() {
    MilitarRange* rank = MilitarRange::getCurrentRange();
    // Either condition means there is no further step; nothing is changed or saved then.
    if (rank->isRewarded() || rank->level >= MilitarRange::kNumRanges) {
        showMessage(kLastLevelMessage);
        return;
    }
    completeRange(rank);
    GameManager* profile = GameManager::getInstance();
    // The count of games belongs to the current rank, so it starts again from 0 with each step up
    // or down.
    profile->_gamesPlayedInRange = 0;
    profile->save();
    didChangeRange = true;
    updateInfoLabel();
}

void DebugMenu::levelDown() {
    MilitarRange* lastPassed = nullptr;
    MilitarRange* firstOpen = nullptr;
    // One pass finds both ranks, relying on getRanges going from lowest to highest. With ranks 1
    // to 3 rewarded and the rest not, lastPassed ends as 3 and firstOpen as 4.
    for (MilitarRange* rank : MilitarRange::getRanges()) {
        if (rank->isRewarded())
            lastPassed = rank;
        else if (!firstOpen)
            firstOpen = rank;
    }
    if (!lastPassed) {
        showMessage(kFirstLevelMessage);
        return;
    }
    // The open rank's missions are reset too, so progress made there does not wait for the player
    // on the way back up. firstOpen is null when every rank is rewarded.
    for (MilitarRange* rank : {lastPassed, firstOpen}) {
        if (!rank) continue;
        for (Mission* mission : Mission::getMissions(rank->type))
            mission->reset();
    }
    lastPassed->setRewarded(false);
    GameManager* profile = GameManager::getInstance();
    profile->_gamesPlayedInRange = 0;
    profile->save();
    didChangeRange = true;
    updateInfoLabel();
}

void DebugMenu::showInterstitial() {
    // With nothing cached, the tap just requests an ad and says so; it takes another tap to show
    // it once loaded.
    if (AdHelper::isFullScreenAdCached()) {
        AdHelper::showCachedFullScreenAds();
        return;
    }
    AdHelper::startCachingFullScreenAds();
    showMessage("Interstitial no cargado, pidiendo uno...");
}

void DebugMenu::showVideoReward() {
    if (AdHelper::isVideoRewardReady()) {
        AdHelper::showVideoReward();
        return;
    }
    AdHelper::loadVideoReward();
    showMessage("Video reward no cargado, pidiendo uno...");
}

void DebugMenu::showMessage(const std::string& text) {
    engine::Label* label = engine::Label::createWithBitmapFont(kFont, text, engine::TextHAlignment::Center);
    if (!label) return;
    const engine::Size size = getContentSize();
    label->setScale(fittedScale(label, size.width, kMessageScale));
    label->setPosition(0.5f * size.width, 0.08f * size.height);
    addChild(label, kMessageZ);
    // The label is on screen for 1.5 + 0.5 = 2 s and then removes itself, so nobody needs to keep
    // a pointer to it.
    label->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f), engine::FadeOut::create(0.5f),
                                              engine::RemoveSelf::create()));
}

void DebugMenu::close() {
    if (!didChangeRange) {
        removeFromParent();
        return;
    }
    // Here the overlay is not removed by hand: it belongs to the running scene and goes with it.
    if (GameScene* menuScene = GameScene::create(false, 1, false, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(menuScene);
}

#else

// An empty body lets callers use addButton in any build without testing the macro themselves.
void DebugMenu::addButton(engine::Node*) {}

#endif
