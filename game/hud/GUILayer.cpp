/*
 * Builds and refreshes the in-run HUD: one panel per player read from the same layout file, a
 * pause button and, in a one-player run, a strip of missions. init builds everything in a fixed
 * order and leaves the layer hidden until runEntry slides it in. From onEnter on, each update
 * reads the running scene's GameState and writes to a node only where the shown value differs.
 * Lives, shield and ammunition go to both panels, while distance, coins and missions go to the
 * first alone. The coin count and the digits' base scale are shared by the HUDs of the process and
 * outlive a single layer.
 */
#include "hud/GUILayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/actions/Easing.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kinds/GadgetType.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "player/Vehicle.h"

const engine::Color3B GUILayer::kDigitLit(255, 255, 255);
const engine::Color3B GUILayer::kDigitUnlit(106, 106, 106);
const engine::Color3B GUILayer::kCoinDigitLit(255, 210, 0);
const engine::Color3B GUILayer::kCoinDigitUnlit(96, 90, 0);

namespace {

constexpr float kEntrySeconds = 1.0f;
constexpr float kExitSeconds = 0.5f;
constexpr float kPanelX = 0.85f; // of the panel's width, from the near edge
constexpr uint8_t kPauseOpacity = 150;
constexpr float kCoinPulseScale = 1.5f;
constexpr float kCoinPulseSeconds = 0.25f;
constexpr float kCountPulseSeconds = 0.2f;
constexpr int kAmmoSteps = 13;
// The largest number five digits can show; larger distances and coin counts stay at 99999.
constexpr int kMaxShown = 99999;
// The first four digits light up above these (the units digit keeps its layout colour).
constexpr double kDistanceThresholds[] = {10000.0, 1000.0, 100.0, 10.0};
// Coins are whole numbers, so above 9999 means 10000 or more: a digit lights up exactly when the
// count reaches its place.
constexpr double kCoinThresholds[] = {9999.0, 999.0, 99.0, 9.0};

// Shared by every HUD of the process: a new run's HUD starts from the last run's count, so
// its first refresh does not pulse the digits.
int gPreviousCoins = 0;
float gCoinDigitBaseScale = 0.0f; // 0: not read yet

void hookSharedReset() {
    // The function-local static registers the hook once per process, however many HUDs call this.
    // The hook puts both shared values back to their starting state.
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("guiLayerShared", nullptr, [] {
            gPreviousCoins = 0;
            gCoinDigitBaseScale = 0.0f;
        });
        return true;
    }();
    (void)hooked;
}

// Every tag a panel of the layout must hold.
constexpr int kPanelTags[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                              20, 21, 22, 42, 43, 44, 47, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61};

// Looks among the panel's direct children first, then inside the buttons' menu for the mission
// tags. A null panel or an unknown tag gives null, which lets callers work with an incomplete
// layout.
engine::Node* findTag(engine::Node* panel, int tag) {
    if (!panel) return nullptr;
    if (engine::Node* child = panel->getChildByTag(tag)) return child;
    // The mission buttons live inside their menu.
    if (tag >= GUILayer::kMissionButtonTag && tag < GUILayer::kMissionButtonTag + GUILayer::kStripMissions)
        if (engine::Node* buttons = panel->getChildByTag(GUILayer::kMissionButtonsTag))
            return buttons->getChildByTag(tag);
    return nullptr;
}

void hide(engine::Node* panel, int tag) {
    if (engine::Node* node = findTag(panel, tag)) node->setVisible(false);
}

// Called every frame for many nodes, so it touches the node only when its visibility really
// changes; a null node is ignored.
void setVisibleIfChanged(engine::Node* node, bool visible) {
    if (node && node->isVisible() != visible) node->setVisible(visible);
}

// The anchor point of a node, in screen coordinates.
float screenX(const engine::Node* node) {
    // A position is relative to the parent, so the parent does the conversion. This makes nodes of
    // different parents comparable, as centreMissionsStrip needs.
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()).x : node->getPositionX();
}

// Keeps the picture the layout gave when the name has no registered frame.
void setFrameByName(engine::Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        sprite->setSpriteFrame(frame);
}

// Null when no play scene is running; the refresh methods then leave the HUD as it is.
GameState* runningState() {
    GameScene* scene = GameState::getGameScene();
    return scene ? scene->getGameState() : nullptr;
}

} // namespace

GUILayer* GUILayer::create(GameScene* scene) {
    return engine::createRef(new (std::nothrow) GUILayer(),
                             [&](GUILayer* layer) { return layer->init(scene); });
}

GUILayer::~GUILayer() {
    // The listener's callback captures this, so it must be unregistered before the layer is gone.
    if (_missionListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_missionListener.get());
}

int GUILayer::getPreviousCoinCount() {
    return gPreviousCoins;
}

float GUILayer::getCoinDigitBaseScale() {
    return gCoinDigitBaseScale;
}

// The order matters: the panels are placed by _layoutRect, makeAmmoBar and the hide calls need the
// panels, and centreMissionsStrip needs the pause button as well. A null scene or state still
// gives a HUD, laid out for one player with the layout's own avatar picture.
bool GUILayer::init(GameScene* scene) {
    if (!engine::Layer::init()) return false;
    GameState* state = scene ? scene->getGameState() : nullptr;
    const engine::Size size = getContentSize();
    _layoutRect = engine::Rect(0.0f, 0.0f, size.width, size.height);

    buildPanel(1);
    buildPanel(2);
    // The second panel is built in a one-player run too and merely hidden, so later code can
    // address both without asking for the number of players.
    const bool twoPlayers = state && state->numPlayers == 2;
    if (engine::Node* second = getPanel(2)) second->setVisible(twoPlayers);

    // Avatars: player 1's picture, and player 2's in a run that has him.
    if (state)
        setFrameByName(dynamic_cast<engine::Sprite*>(findTag(getPanel(1), kAvatarIconTag)),
                       state->getAvatar(1) ? state->getAvatar(1)->image : std::string());
    hide(getPanel(1), kRankIconTag);
    if (twoPlayers) {
        setFrameByName(dynamic_cast<engine::Sprite*>(findTag(getPanel(2), kAvatarIconTag)),
                       state->getAvatar(2) ? state->getAvatar(2)->image : std::string());
        hide(getPanel(2), kRankIconTag);
        hide(getPanel(2), kMultiplierTag);
    }
    char multiplier[16];
    std::snprintf(multiplier, sizeof multiplier, "%d%%", VehicleConfig::getMultiplierSumPercentage());
    for (int player = 1; player <= 2; ++player)
        if (auto* label = dynamic_cast<engine::Label*>(findTag(getPanel(player), kMultiplierTag)))
            label->setString(multiplier);

    addPauseButton();
    for (Panel& panel : _panels)
        makeAmmoBar(panel);

    for (int player = 1; player <= 2; ++player)
        hide(getPanel(player), kDistanceUnitTag);
    // Distance and coins are single values of the run, not of a player, so the second panel does
    // not show them.
    for (int tag = kDistanceDigitTag; tag < kDistanceDigitTag + 5; ++tag)
        hide(getPanel(2), tag);
    for (int tag = kCoinDigitTag; tag < kCoinDigitTag + 5; ++tag)
        hide(getPanel(2), tag);
    hide(getPanel(2), kCoinIconTag);
    if (state && state->isGadgetEnabled(GadgetType::DoubleMoney))
        setFrameByName(dynamic_cast<engine::Sprite*>(findTag(getPanel(1), kCoinIconTag)), "guiCoinX2.png");

    Panel& first = _panels[0];
    // Taken from the layout before any pulse runs; updateMissions enlarges a count to twice this
    // scale and lets it shrink back to it.
    if (first.missionCounts[0]) _missionCountBaseScale = first.missionCounts[0]->getScale();
    for (engine::Label* count : first.missionCounts)
        if (count) count->enableShadow(engine::Color4B::BLACK, engine::Size(2.0f, -2.0f), 0);
    for (engine::MenuItemSprite* button : first.missionButtons)
        if (button) button->setCallback([this](engine::Ref*) { didTapMissionItem(); });
    centreMissionsStrip();

    // The second panel never shows missions. In a two-player run the first one does not either,
    // and updateMissions returns early there, so nothing makes these nodes visible again.
    hide(getPanel(2), kMissionButtonsTag);
    for (int i = 0; i < kStripMissions; ++i)
        hide(getPanel(2), kMissionCountTag + i);
    if (twoPlayers) {
        hide(getPanel(1), kMissionButtonsTag);
        for (int i = 0; i < kStripMissions; ++i)
            hide(getPanel(1), kMissionCountTag + i);
    }

    _missionListener = engine::RefPtr<engine::CustomEventListener>(engine::CustomEventListener::create(
        Mission::MissionAccomplishedNotification,
        [this](engine::CustomEvent* event) { didAccomplishMission(event); }));
    if (_missionListener)
        engine::Director::getInstance()->getEventDispatcher()->addListener(_missionListener.get(), this);

    // Stays out of sight until runEntry, which places the layer above the screen before showing
    // it.
    setVisible(false);
    return true;
}

void GUILayer::buildPanel(int player) {
    engine::Node* node = engine::Node::create();
    const bool read = LayoutReaderHelper::readNodeFromFile(kLayoutFile, node); // logs when it fails
    const engine::Size panelSize = node->getContentSize();
    // Puts the panel's middle half its height below the top edge, so its upper side touches the
    // top. With a panel 400 wide on a screen 1000 wide, player 1's stands at x 340 and player 2's,
    // mirrored, at 660.
    const float y = _layoutRect.size.height - 0.5f * panelSize.height;
    if (player == 1) {
        node->setPosition(_layoutRect.origin.x + kPanelX * panelSize.width, y);
        addChild(node, 0, kInfoTagPlayer1);
    } else {
        node->setPosition(_layoutRect.size.width - kPanelX * panelSize.width, y);
        addChild(node, 0, kInfoTagPlayer2);
    }
    // The node is kept even when the layout could not be read; it then lacks the tagged children,
    // and the lookups give null.
    Panel& panel = _panels[player == 1 ? 0 : 1];
    panel.node = node;
    // Both panels come from the same file, so checking the first is enough to report each missing
    // tag once.
    if (read && player == 1) {
        std::string missing;
        for (int tag : kPanelTags)
            if (!findTag(node, tag)) missing += (missing.empty() ? "" : ", ") + std::to_string(tag);
        if (!missing.empty())
            engine::logWarning("GUILayer: %s lacks the tags %s", kLayoutFile, missing.c_str());
    }
    findPanelChildren(panel);
}

// Caches the children that are refreshed each frame, which saves the tag lookups. An entry is null
// when its tag is missing or, for labels and buttons, when the node has another type; every user
// of these arrays has to allow for that.
void GUILayer::findPanelChildren(Panel& panel) {
    engine::Node* node = panel.node;
    for (int k = 0; k < 3; ++k) {
        panel.emptyHearts[k] = findTag(node, kEmptyHeartTag + k);
        panel.fullHearts[k] = findTag(node, kFullHeartTag + k);
        panel.shields[k] = findTag(node, kShieldTag + k);
    }
    for (int i = 0; i < 5; ++i) {
        panel.distanceDigits[i] = dynamic_cast<engine::Label*>(findTag(node, kDistanceDigitTag + i));
        panel.coinDigits[i] = dynamic_cast<engine::Label*>(findTag(node, kCoinDigitTag + i));
    }
    for (int i = 0; i < kStripMissions; ++i) {
        panel.missionButtons[i] = dynamic_cast<engine::MenuItemSprite*>(findTag(node, kMissionButtonTag + i));
        panel.missionCounts[i] = dynamic_cast<engine::Label*>(findTag(node, kMissionCountTag + i));
    }
}

// Replaces the ammunition picture of the layout with a progress bar drawn from the same sprite, at
// the same place. The z orders put the background at 0, the bar at 1 and the gun frame on top at
// 2.
void GUILayer::makeAmmoBar(Panel& panel) {
    engine::Node* node = panel.node;
    if (engine::Node* frame = findTag(node, kGunFrameTag)) frame->setLocalZOrder(2);
    if (engine::Node* background = findTag(node, kAmmoBackgroundTag)) background->setLocalZOrder(0);
    auto* picture = dynamic_cast<engine::Sprite*>(findTag(node, kAmmoPictureTag));
    if (!picture) return;
    // Removing the picture drops the parent's reference, which may be the last one; this keeps the
    // sprite alive until the bar has taken it over.
    engine::RefPtr<engine::Sprite> hold(picture);
    const engine::Vec2 at = picture->getPosition();
    node->removeChild(picture, true);
    engine::ProgressTimer* bar = engine::ProgressTimer::create(picture);
    if (!bar) return;
    bar->setType(engine::ProgressTimer::Type::Bar);
    // With the midpoint at the left edge and change along x only, the bar empties from right to
    // left.
    bar->setMidpoint(engine::Vec2(0.0f, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
    bar->setPercentage(100.0f);
    bar->setPosition(at);
    node->addChild(bar, 1, kAmmoBarTag);
    panel.ammoBar = bar;
    // Must match the percentage set above, because refreshPanel skips the bar while the shown
    // value equals the new one.
    panel.shownAmmo = 100.0f;
}

void GUILayer::addPauseButton() {
    engine::Sprite* normal = spriteOrEmpty("guiPauseButtonOff.png");
    engine::Sprite* pressed = spriteOrEmpty("guiPauseButtonOff.png");
    normal->setOpacity(kPauseOpacity);
    pressed->setOpacity(kPauseOpacity);
    pressed->setBlendFunc(engine::kAdditive);
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(
        normal, pressed, [this](engine::Ref* sender) { didTapPauseItem(sender); });
    engine::Menu* menu = engine::Menu::create();
    if (!item || !menu) return;
    const engine::Size size = item->getContentSize();
    item->setPosition(_layoutRect.size.width - 0.75f * size.width,
                      _layoutRect.size.height - 0.6f * size.height);
    // With the menu at the origin, the item's position counts directly in layer coordinates.
    menu->setPosition(engine::Vec2::ZERO);
    menu->addChild(item, 0, kPauseItemTag);
    addChild(menu, 0, kMenuTag);
}

// Moves the strip so that its middle lies halfway between the multiplier and the pause button.
// With those at x 200 and 900 the target is 550; buttons from 400 to 560 have their middle at 480,
// so everything shifts by 70. If one of the four reference nodes is missing, the strip stays where
// the layout put it.
void GUILayer::centreMissionsStrip() {
    engine::Node* panel = getPanel(1);
    engine::Node* multiplier = findTag(panel, kMultiplierTag);
    engine::Node* menu = getChildByTag(kMenuTag);
    engine::Node* pause = menu ? menu->getChildByTag(kPauseItemTag) : nullptr;
    engine::Node* first = findTag(panel, kMissionButtonTag);
    engine::Node* last = findTag(panel, kMissionButtonTag + kStripMissions - 1);
    if (!multiplier || !pause || !first || !last) return;
    const float shift =
        0.5f * (screenX(multiplier) + screenX(pause)) - 0.5f * (screenX(first) + screenX(last));
    const engine::Vec2 by(shift, 0.0f);
    // Moving the menu carries its buttons along, while the counts are children of the panel and
    // have to be shifted one by one by the same amount.
    if (engine::Node* buttons = findTag(panel, kMissionButtonsTag))
        buttons->setPosition(buttons->getPosition() + by);
    for (engine::Label* count : _panels[0].missionCounts)
        if (count) count->setPosition(count->getPosition() + by);
}

engine::Node* GUILayer::getPanel(int player) const {
    return _panels[player == 1 ? 0 : 1].node;
}

engine::Vec2 GUILayer::getCoinIconPosition() const {
    engine::Node* panel = getChildByTag(kInfoTagPlayer1);
    engine::Node* icon = panel ? panel->getChildByTag(kCoinIconTag) : nullptr;
    // Without an icon the answer is the layer's top left corner, so callers always get a usable
    // world position.
    if (!icon) return convertToWorldSpace(engine::Vec2(0.0f, getContentSize().height));
    return panel->convertToWorldSpace(icon->getPosition());
}

// --- The frame ---

void GUILayer::onEnter() {
    // The values are filled in at once, so the HUD does not show the layout's placeholder texts
    // until the first scheduled update.
    engine::Layer::onEnter();
    updateHUD(0.0f);
    updateMissions(true);
    scheduleUpdate();
}

void GUILayer::update(float dt) {
    updateHUD(dt);
    updateMissions(true);
}

void GUILayer::updateHUD(float) {
    const GameState* state = runningState();
    if (!state) return;
    refreshPanel(1, *state);
    refreshPanel(2, *state);

    Panel& first = _panels[0];
    const float distance = state->distance;
    // The comparison comes before the cast because converting a float too large for an int is
    // undefined. 123456.7 shows as 99999, and a negative distance as 0.
    const int metres =
        distance >= static_cast<float>(kMaxShown) ? kMaxShown : std::max(0, static_cast<int>(distance));
    refreshDigits(first.distanceDigits, metres, kDistanceThresholds, distance, kDigitLit, kDigitUnlit);
    const int coins = state->coins;
    // The text gets the clamped count, while the colours and the pulse work with the real one.
    refreshDigits(first.coinDigits, std::clamp(coins, 0, kMaxShown), kCoinThresholds, coins, kCoinDigitLit,
                  kCoinDigitUnlit);
    pulseCoins(coins);
}

void GUILayer::refreshPanel(int player, const GameState& state) {
    Panel& panel = _panels[player == 1 ? 0 : 1];
    const int lives = state.lives[player == 1 ? 0 : 1];
    // Each place has a full and an empty heart, exactly one of them visible: with 2 lives, places
    // 1 and 2 are full and place 3 is empty. More than 3 lives look like 3.
    for (int k = 1; k <= 3; ++k) {
        setVisibleIfChanged(panel.fullHearts[k - 1], lives > k - 1);
        setVisibleIfChanged(panel.emptyHearts[k - 1], lives < k);
    }
    const GameLayer* layer = GameState::getGameLayer();
    const Character* character =
        layer ? (player == 1 ? layer->getFirstCharacter() : layer->getSecondCharacter()) : nullptr;
    // Without a character the shield nodes keep their last state; a character without a vehicle
    // hides them.
    if (character) {
        const Vehicle* vehicle = character->getVehicle();
        const bool shield = vehicle && vehicle->isShieldEnabled();
        for (engine::Node* node : panel.shields)
            setVisibleIfChanged(node, shield);
    }

    if (!panel.ammoBar) return;
    // Unlimited ammunition, no loaded weapon or a maximum that cannot divide (0, or -1 for an
    // unlimited weapon whose shots are counted all the same) show the empty bar.
    const int ammo = state.ammo[player == 1 ? 0 : 1];
    const WeaponConfig* weapon = state.getWeapon(player);
    const int maximum = weapon ? weapon->getMaxAmmo() : 0;
    float percentage = 0.0f;
    if (ammo != -1 && maximum > 0) {
        // Rounding up keeps one step visible down to the last shot: 7 of 30 gives 3.03, shown as 4
        // of 13 steps, and 1 of 30 still gives 1. The clamp catches an ammunition count above the
        // maximum.
        const double steps =
            std::clamp(std::ceil(static_cast<double>(ammo) / maximum * kAmmoSteps), 0.0, double(kAmmoSteps));
        percentage = static_cast<float>(static_cast<int>(steps)) * kAmmoStep;
    }
    if (percentage != panel.shownAmmo) {
        panel.ammoBar->setPercentage(percentage);
        panel.shownAmmo = percentage;
    }
}

// Writes value with leading zeros, one character per label, so it must lie between 0 and 99999.
// For 42 the text is 00042; with the distance thresholds only the fourth digit is lit, since 42
// exceeds 10 but not 100.
void GUILayer::refreshDigits(std::array<engine::Label*, 5>& labels, int value, const double* thresholds,
                             double real, const engine::Color3B& lit, const engine::Color3B& unlit) {
    char text[16];
    std::snprintf(text, sizeof text, "%.5d", value);
    for (int i = 0; i < 5; ++i) {
        engine::Label* label = labels[i];
        if (!label) continue;
        const std::string& shown = label->getString();
        // Setting a string rebuilds the label, so an unchanged digit is left alone.
        if (shown.size() != 1 || shown[0] != text[i]) label->setString(std::string(1, text[i]));
        if (i == 4) continue;
        const engine::Color3B& colour = real > thresholds[i] ? lit : unlit;
        if (label->getColor() != colour) label->setColor(colour);
    }
}

// Enlarges the digits when the count has grown since the last call and lets them shrink back. A
// rise from 95 to 105 pulses the hundreds, tens and units; an equal or smaller count pulses
// nothing.
void GUILayer::pulseCoins(int coins) {
    hookSharedReset();
    engine::Label* units = _panels[0].coinDigits[4];
    // Has to be read before the first pulse, as during one the label's scale is the enlarged one.
    // The units digit stands for all five.
    if (gCoinDigitBaseScale == 0.0f && units) gCoinDigitBaseScale = units->getScale();
    if (coins > gPreviousCoins) {
        const float base = gCoinDigitBaseScale != 0.0f ? gCoinDigitBaseScale : 1.0f;
        // The units digit, and each digit further left that the count has reached.
        constexpr int kReached[] = {10000, 1000, 100, 10, 0};
        for (int i = 0; i < 5; ++i) {
            engine::Label* label = _panels[0].coinDigits[i];
            if (!label || coins < kReached[i]) continue;
            // A pulse still running would go on scaling the label, so it is ended before the new
            // one starts.
            label->stopAllActions();
            label->setScale(kCoinPulseScale);
            label->runAction(engine::ScaleTo::create(kCoinPulseSeconds, base));
        }
    }
    // Stored after a fall as well, so that the next gain is measured from the lower count and
    // pulses.
    gPreviousCoins = coins;
}

// --- The missions strip ---

void GUILayer::updateMissions(bool refreshIcons) {
    const GameState* state = runningState();
    if (!state || state->numPlayers == 2) return;
    Panel& panel = _panels[0];
    const std::vector<Mission*>& missions = state->missions;
    const size_t count = missions.size();
    for (int i = 0; i < kStripMissions; ++i) {
        const bool listed = count > static_cast<size_t>(i);
        setVisibleIfChanged(panel.missionCounts[i], listed);
        setVisibleIfChanged(panel.missionButtons[i], listed);
        if (!listed) continue;
        const Mission* mission = missions[i];
        if (!mission) continue;
        if (refreshIcons) refreshMissionIcon(i, mission);

        engine::Label* label = panel.missionCounts[i];
        if (!label) continue;
        // Overrides the visibility set above: there is no count before the run has started or once
        // nothing is left to do, though the icon stays.
        if (!state->runStarted || mission->isAccomplished() || mission->left == 0) {
            setVisibleIfChanged(label, false);
            continue;
        }
        setVisibleIfChanged(label, true);
        char text[32] = "";
        // An integer target of at least 1 takes precedence; otherwise a float target is cut to
        // whole units, 250.5 to 250. With target 10 and 3 left the text is 7/10, and without a
        // target it is empty.
        const int target = mission->intTarget >= 1       ? mission->intTarget
                           : mission->floatTarget > 0.0f ? static_cast<int>(mission->floatTarget)
                                                         : 0;
        if (target > 0) std::snprintf(text, sizeof text, "%d/%d", target - mission->left, target);
        // Leaving here on an unchanged text also keeps a running pulse from being restarted every
        // frame.
        if (label->getString() == text) continue;
        // Missions that need distance change their text without a pulse.
        if (!mission->isDistanceNeeded()) {
            label->stopAllActions();
            label->setScale(2.0f * _missionCountBaseScale);
            label->runAction(engine::ScaleTo::create(kCountPulseSeconds, _missionCountBaseScale));
        }
        label->setString(text);
    }
}

void GUILayer::refreshMissionIcon(int index, const Mission* mission) {
    StripSlot& slot = _stripSlots[index];
    // The slot remembers what was last handled, so the frame lookup runs only for another mission
    // or when this one becomes accomplished, which may change its icon.
    if (slot.mission == mission && slot.accomplished == mission->isAccomplished()) return;
    engine::MenuItemSprite* button = _panels[0].missionButtons[index];
    auto* normal = button ? dynamic_cast<engine::Sprite*>(button->getNormalImage()) : nullptr;
    if (!normal) return;
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(mission->getIcon());
    if (!frame) return; // looked up again next frame: its sheet may be registered later
    // Recorded only now that the frame is found; doing it earlier would end the retries after a
    // failed lookup.
    slot.mission = mission;
    slot.accomplished = mission->isAccomplished();
    const engine::SpriteFrame* shown = normal->getSpriteFrame();
    // Two frame objects can describe the same picture, so the texture file and the rectangle are
    // compared as well as the pointers.
    const bool same =
        shown == frame || (shown && shown->getTextureFilename() == frame->getTextureFilename() &&
                           shown->getRectInPixels().equals(frame->getRectInPixels()));
    if (same) return;
    normal->setSpriteFrame(frame);
    if (auto* selected = dynamic_cast<engine::Sprite*>(button->getSelectedImage())) {
        // The pressed image follows the normal one, drawn additively so that it looks brighter
        // under the finger.
        selected->setSpriteFrame(frame);
        selected->setBlendFunc(engine::kAdditive);
    }
}

// --- Buttons and slides ---

void GUILayer::didTapPauseItem(engine::Ref*) {
    if (GameScene* scene = GameState::getGameScene()) scene->pauseGame(true, 1);
    SoundManager::playEffect("buttonOpen.ogg");
}

void GUILayer::didTapMissionItem() {
    // A mission button opens the pause just as the pause button does; the sender is not used
    // there, so null will do.
    didTapPauseItem(nullptr);
}

void GUILayer::didAccomplishMission(engine::CustomEvent*) {
    // Brings the icon and count up to date at the moment of the event instead of at the next
    // update.
    updateMissions(true);
}

void GUILayer::runEntry() {
    // The tag marks a slide in progress, so a repeated call does not throw the layer back to its
    // start.
    if (getActionByTag(kEntryActionTag)) return;
    // Starts one layer height above its place and eases down to the origin.
    setPosition(0.0f, _layoutRect.size.height);
    setVisible(true);
    engine::Action* slide =
        engine::EaseExponentialOut::create(engine::MoveTo::create(kEntrySeconds, engine::Vec2::ZERO));
    slide->setTag(kEntryActionTag);
    runAction(slide);
}

// The reverse of runEntry, in half the time. The layer ends above the screen but stays visible and
// keeps updating.
void GUILayer::runExit() {
    if (getActionByTag(kExitActionTag)) return;
    engine::Action* slide = engine::EaseExponentialIn::create(
        engine::MoveTo::create(kExitSeconds, engine::Vec2(0.0f, _layoutRect.size.height)));
    slide->setTag(kExitActionTag);
    runAction(slide);
}
