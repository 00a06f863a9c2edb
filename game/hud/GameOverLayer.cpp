/*
 * Builds the screen shown when a run ends one part per frame, then brings it on stage. The update
 * method is the clock: _built picks the part for the frame, and the frame after the last part runs
 * the entry and stops the updates. The order matters, because the statistics panel sets
 * _panelWidth and _panelScale for the later parts, and the layout step needs the bar and the
 * buttons to exist. Parts wait one screen width off stage, so the entry moves them by that same
 * width. The run state is borrowed and may be null.
 */
#include "hud/GameOverLayer.h"

#include <algorithm>
#include <new>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "career/MissionForm.h"
#include "career/MissionRow.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/CaptionedButton.h"
#include "hud/GameOverStats.h"
#include "hud/ShareImageLayer.h"
#include "menus/ReviewLayer.h"
#include "online/LeaderboardForm.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "shop/ShopScene.h"

namespace {

// Opacities run to 255: at 160 about 37% of the run still shows through the black veil, at 200
// about 22%.
constexpr uint8_t kDimOpacity = 160;
constexpr uint8_t kHintOpacity = 200;

// The move is relative, so a node ends in the right place only if it starts exactly the opposite
// of this offset away from it.
engine::Action* slide(const engine::Vec2& by) {
    return engine::EaseExponentialOut::create(engine::MoveBy::create(GameOverLayer::kSlideSeconds, by));
}

// Moves a node onto another parent where it shows at the same place, its actions kept.
void lift(engine::Node* node, engine::Node* onto, float extraScale) {
    engine::Node* from = node->getParent();
    // The position is in the old parent's space, so it goes through world space to be read again
    // in the new parent's. A node without a parent has its position taken as world space already.
    const engine::Vec2 world = from ? from->convertToWorldSpace(node->getPosition()) : node->getPosition();
    // The parent may hold the last reference, so without this one the node could be freed between
    // leaving it and joining the new parent.
    engine::RefPtr<engine::Node> keep(node);
    node->removeFromParent(false);
    onto->addChild(node);
    node->setPosition(onto->convertToNodeSpace(world));
    // The old parent's scale no longer applies after the move, so the caller passes it in: a row
    // at 1.0 in a form scaled 0.8 becomes 0.8 itself and keeps its size on screen.
    node->setScaleX(node->getScaleX() * extraScale);
    node->setScaleY(node->getScaleY() * extraScale);
}

} // namespace

GameOverLayer* GameOverLayer::create(GameState* state) {
    return engine::createRef(new (std::nothrow) GameOverLayer(),
                             [state](GameOverLayer* l) { return l->init(state); });
}

GameOverLayer::~GameOverLayer() {
    // The listener's callback holds a plain pointer to this layer, so it must be gone from the
    // dispatcher before the layer is.
    if (_missionListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_missionListener.get());
}

bool GameOverLayer::init(GameState* state) {
    if (!SwallowTouchesLayer::init()) return false;
    _state = state;
    // Starts fully transparent and sits under all the other parts. It has to exist from here on,
    // since onEnter looks it up by tag without a null check.
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 0)), -1, kDimTag);
    _missionListener = engine::CustomEventListener::create(
        Mission::MissionAccomplishedNotification, [this](engine::CustomEvent*) { didAccomplishMission(); });
    engine::Director::getInstance()->getEventDispatcher()->addListener(_missionListener.get(), this);
    // The parts draw them from the next frame on; after a switch (back from the shop) their
    // sheets were purged, so they are decoded in the background meanwhile.
    prefetchPictures(state);
    scheduleUpdate(); // from the first frame it is on the stage
    return true;
}

void GameOverLayer::update(float) {
    // Parts are built while _built is 0, 1 and 2. The next frame finds 3, runs the entry and
    // returns before the increment, so _built stays at 3 and isBuilt() holds from the end of the
    // third part.
    switch (_built) {
    case 0:
        buildStats();
        break;
    case 1:
        buildRankingForm();
        break;
    case 2:
        buildMissionsAndButtons();
        break;
    default:
        enterStage();
        unscheduleUpdate();
        return;
    }
    ++_built;
}

void GameOverLayer::prefetchPictures(GameState* state) {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    auto prefetch = [textures](const std::string& frameName) {
        // The prefetch works on the texture file behind a frame, so a frame that is not
        // registered, or names no file, is skipped. Frames on the same sheet ask for the same file
        // again.
        const engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        if (frame && !frame->getTextureFilename().empty())
            textures->prefetchImage(frame->getTextureFilename(), engine::TextureCache::PrefetchOrder::First);
    };
    if (MilitarRange* range = MilitarRange::getCurrentRange())
        for (const Mission* mission : Mission::getMissions(range->type))
            if (mission) prefetch(mission->getIcon());
    if (!state) return;
    // The pistol is in the list whether or not the run has an avatar; the avatar's own weapons
    // follow it. Null entries are dropped in the loop below.
    std::vector<WeaponConfig*> weapons = {WeaponConfig::getWeapon(WeaponType::Pistol)};
    if (AvatarConfig* avatar = state->getAvatar(1)) {
        prefetch(avatar->image);
        weapons.insert(weapons.end(), avatar->weapons.begin(), avatar->weapons.end());
    }
    if (VehicleConfig* vehicle = state->getVehicle(1)) prefetch(vehicle->image);
    for (const WeaponConfig* weapon : weapons)
        if (weapon) prefetch(weapon->image);
}

void GameOverLayer::buildStats() {
    const engine::Size screen = getContentSize();
    // A missing layout leaves the panel out (the reader has logged it); the buttons still work.
    GameOverStats* stats = _state ? GameOverStats::create(_state) : nullptr;
    const engine::Size panel =
        stats ? stats->getContentSize() : engine::Size(0.45f * screen.width, 0.8f * screen.height);
    _panelWidth = panel.width;
    // Shrinks a tall panel to 90% of the screen height but never enlarges one: 800 high on a 720
    // screen gives 648 / 800 = 0.81, while 500 high would give 1.296 and is held at 1.
    _panelScale = panel.height > 0.0f ? std::min(0.9f * screen.height / panel.height, 1.0f) : 1.0f;
    if (!stats) return;
    stats->setScale(_panelScale);
    addChild(stats, 2, kStatsTag);
    // Off-screen to the left until the entry slides it in (placed with the rest in the last part).
    stats->setPosition(0.5f * screen.width - 0.5f * panel.width * _panelScale - screen.width,
                       0.5f * screen.height);
    // Fills in the coin figures without the jump, as nothing has changed yet for the player to
    // notice.
    stats->updateCoins(false);
}

void GameOverLayer::buildRankingForm() {
    // Takes the width and scale that buildStats left, so it has to come after it. Though hidden,
    // the form still counts in the layout: place() prefers its size over that of the missions
    // form.
    if (LeaderboardForm* ranking = LeaderboardForm::create("Game Over", _panelWidth)) {
        ranking->setScale(_panelScale);
        ranking->setVisible(false); // no control on this screen shows it
        addChild(ranking, 1, kRankingFormTag);
    }
}

void GameOverLayer::buildMissionsAndButtons() {
    if (MissionForm* missions = MissionForm::create(true, true, _panelWidth)) {
        missions->setScale(_panelScale);
        missions->openedFromGameOver = true;
        addChild(missions, 1, kMissionFormTag);
    }
    // Added before place() runs, which uses the bar without a null check.
    addChild(spriteOrEmpty("statsButtonBackground.png"), 0, kBarTag);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 2, kMenuTag);
    addButtons(menu);
    place(_panelScale);
    addBadge();

    // Off-screen until the entry slides them in.
    const float w = getContentSize().width;
    // This must follow place(), which puts everything at its resting position. The buttons are not
    // moved one by one, because they are children of the menu and travel with it.
    if (GameOverStats* stats = getStats()) stats->setPositionX(stats->getPositionX() - w);
    for (int tag : {kMenuTag, kRankingFormTag, kMissionFormTag, kBarTag})
        if (engine::Node* node = getChildByTag(tag)) node->setPositionX(node->getPositionX() + w);
}

void GameOverLayer::addButtons(engine::Menu* menu) {
    // Each row ties a button's look to its handler, the member that remembers it and its tag. The
    // slot is a pointer to the member, so the loop can fill _homeButton, _shopButton and
    // _playButton alike.
    const struct {
        CaptionedButton look;
        void (GameOverLayer::*action)();
        engine::MenuItemSprite** slot;
        int tag;
    } buttons[] = {
        {{"formButtonHomeNormal.png", "formButtonHomeSelected.png", nullptr, 0.9f, 0.8f},
         &GameOverLayer::didTapHomeItem,
         &_homeButton,
         -1},
        {{"formButtonNarrowBlueNormal.png", "formButtonNarrowBlueSelected.png", "GAME_OVER_SHOP", 0.9f, 0.8f},
         &GameOverLayer::didTapShopItem,
         &_shopButton,
         kShopButtonTag},
        {{"formButtonNarrowGreenNormal.png", "formButtonNarrowGreenSelected.png", "GAME_OVER_PLAY_AGAIN",
          0.9f, 0.8f},
         &GameOverLayer::didTapPlayItem,
         &_playButton,
         -1},
    };
    for (const auto& b : buttons) {
        // Copied out because the table is local to this method, while the callback lives as long
        // as the button.
        auto action = b.action;
        *b.slot = makeCaptionedButton(b.look, kCaptionTag, [this, action] { (this->*action)(); });
        if (*b.slot) menu->addChild(*b.slot, 0, b.tag);
    }
}

void GameOverLayer::place(float s) {
    const engine::Size screen = getContentSize();
    const float w = screen.width, h = screen.height;
    GameOverStats* stats = getStats();
    const engine::Size panel = stats ? stats->getContentSize() : engine::Size(0.45f * w, 0.8f * h);
    engine::Node* ranking = getRankingForm();
    engine::Node* missions = getMissionForm();
    // Both forms share one position, worked out from the ranking form if there is one, else from
    // the missions form, else from the panel's own size.
    engine::Node* form = ranking ? ranking : missions;
    const engine::Size formSize = form ? form->getContentSize() : panel;

    // The panel's right edge lies on the middle of the screen and the form's left edge meets it
    // there. For a panel 600 wide at scale 0.81 on a 1280 screen the centre is 640 - 243 = 397.
    const engine::Vec2 panelAt(0.5f * w - 0.5f * panel.width * s, 0.5f * h);
    if (stats) stats->setPosition(panelAt);
    const engine::Vec2 formAt(0.5f * w + 0.5f * formSize.width * s,
                              panelAt.y + 0.504f * panel.height - 0.5f * formSize.height);
    for (engine::Node* each : {ranking, missions})
        if (each) each->setPosition(formAt);

    // The bar spans the form and fills the height the panel leaves under it; the buttons are
    // placed on that span, so they stay apart even without the bar's artwork.
    const float bw = formSize.width * s * 0.94f;
    const float bh = panel.height * s - 0.95f * formSize.height * s;
    engine::Sprite* bar = getBar();
    const engine::Size barSize = bar->getContentSize();
    // Without artwork the bar has no size to stretch, so the factor falls back to 1 and the
    // buttons below still get a usable scale.
    const float sx = barSize.width > 0.0f ? bw / barSize.width : 1.0f;
    if (barSize.width > 0.0f && barSize.height > 0.0f) {
        bar->setScaleX(sx);
        bar->setScaleY(bh / barSize.height);
    }
    // The bar's lower edge sits 0.49 of the scaled panel height below the panel's centre, and half
    // the bar's height is added to reach its middle.
    const engine::Vec2 barAt(formAt.x, panelAt.y - 0.49f * panel.height * s + 0.5f * bh);
    bar->setPosition(barAt);

    // Offsets are from the bar's centre. With a span of 500 the home button is at -180, the shop
    // at -180 + 150 = -30 and play at -180 + 330 = 150.
    const engine::Vec2 home = barAt + engine::Vec2(-0.36f * bw, -0.05f * bh);
    const std::pair<engine::MenuItemSprite*, engine::Vec2> places[] = {
        {_homeButton, home},
        {_shopButton, engine::Vec2(home.x + 0.3f * bw, home.y)},
        {_playButton, engine::Vec2(home.x + 0.66f * bw, home.y)},
    };
    for (const auto& [button, at] : places) {
        if (!button) continue;
        // The buttons follow the bar's horizontal stretch on both axes, so they keep their own
        // proportions however the bar is squeezed.
        button->setScale(1.25f * sx);
        button->setPosition(at);
    }
}

void GameOverLayer::addBadge() {
    const int newItems = GameManager::getInstance()->_newItems;
    // No new items means no badge at all rather than one showing 0.
    if (newItems <= 0 || !_shopButton) return;
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("formNotification.png");
    if (!badge) return;
    const engine::Size button = _shopButton->getContentSize();
    // Placed near the button's upper right corner in the button's own space. As its child, the
    // badge shares the button's pulse and goes along when the hint lifts it.
    badge->setPosition(0.9f * button.width, 0.9f * button.height);
    _shopButton->addChild(badge, 1, kBadgeTag);
    if (engine::Label* count =
            engine::Label::createWithBitmapFont("fontSmall.fnt", NumberFormat::formatInteger(newItems))) {
        count->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        const float height = count->getContentSize().height;
        // Fits the number to 80% of the badge's height: a badge 50 high and a label 32 high give
        // 40 / 32 = 1.25. The width is not checked.
        if (height > 0.0f) count->setScale(0.8f * badge->getContentSize().height / height);
        badge->addChild(count);
    }
}

GameOverStats* GameOverLayer::getStats() const {
    // The lookups by tag give null when the part was not built yet or could not be made, and
    // callers test for it.
    return dynamic_cast<GameOverStats*>(getChildByTag(kStatsTag));
}

LeaderboardForm* GameOverLayer::getRankingForm() const {
    return dynamic_cast<LeaderboardForm*>(getChildByTag(kRankingFormTag));
}

MissionForm* GameOverLayer::getMissionForm() const {
    return dynamic_cast<MissionForm*>(getChildByTag(kMissionFormTag));
}

engine::Menu* GameOverLayer::getMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag));
}

engine::Sprite* GameOverLayer::getBar() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kBarTag));
}

ShareImageLayer* GameOverLayer::getShareImage() const {
    // Searched by type, because the statistics panel adds the share image to this screen without a
    // tag.
    for (engine::Node* child : getChildren())
        if (auto* share = dynamic_cast<ShareImageLayer*>(child)) return share;
    return nullptr;
}

// --- Entry ---

void GameOverLayer::onEnter() {
    SwallowTouchesLayer::onEnter();
    // A node can enter the stage more than once; the flag keeps the veil from starting its fade
    // again.
    if (_entered || !_state) return;
    _entered = true;
    getChildByTag(kDimTag)->runAction(engine::FadeTo::create(1.5f, kDimOpacity));
}

void GameOverLayer::enterStage() {
    // Set before the state is checked, so the back key answers from here on even without a run.
    _slid = true;
    if (!_state) return;
    const float w = getContentSize().width;
    // Undoes the shift made at the end of the build: each node was moved right by w and now
    // travels left by w, the panel the other way round.
    for (int tag : {kMenuTag, kRankingFormTag, kMissionFormTag, kBarTag})
        if (engine::Node* node = getChildByTag(tag)) node->runAction(slide(engine::Vec2(-w, 0.0f)));
    if (engine::Node* stats = getStats()) stats->runAction(slide(engine::Vec2(w, 0.0f)));

    // Kept in a member because the run's own flag is cleared below, while the shop button and the
    // back key need the value later.
    _weaponUpgradeHint = _state->showWeaponUpgradeHint;
    if (_weaponUpgradeHint) {
        // The hint is this entry's one prompt, shown only while its mission is open.
        const int row = firstUpgradeMissionIndex();
        if (row >= 0) armHint(row);
    } else if (_state->showRatePrompt) {
        ReviewLayer::show();
    }
    _state->setOffInterstitials();
    SoundManager::playEffect("woosh.ogg");
}

int GameOverLayer::firstUpgradeMissionIndex() {
    MilitarRange* range = MilitarRange::getCurrentRange();
    if (!range) return -1;
    const std::vector<Mission*> missions = Mission::getMissions(range->type);
    // The index doubles as the row number that showHint asks the missions form for, so null
    // entries are skipped without being taken out of the count.
    for (size_t i = 0; i < missions.size() && i < 4; ++i)
        if (missions[i] && missions[i]->isTheFirstUpgradeWeaponMission() && !missions[i]->isAccomplished())
            return static_cast<int>(i);
    return -1;
}

void GameOverLayer::armHint(int row) {
    // The blocker goes up at once, well before the hint is visible, so no button can be tapped
    // during the wait. The veil lies above it at z 1000, out of its reach.
    if (SwallowTouchesLayer* blocker = SwallowTouchesLayer::create()) addChild(blocker, kHintBlockerZ);
    _hintLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    addChild(_hintLayer, kHintZ);
    // The wait of 1.5 s outlasts the 0.75 s slides. Lifting a node earlier would fix it at a point
    // halfway through its travel. The action runs on this layer, which keeps the captured pointer
    // valid.
    runAction(engine::Sequence::create(engine::DelayTime::create(kHintDelay),
                                       engine::CallFunc::create([this, row] { showHint(row); })));
}

void GameOverLayer::showHint(int row) {
    const engine::Size screen = getContentSize();
    _hintLayer->runAction(engine::FadeTo::create(1.0f, kHintOpacity));

    MissionForm* missions = getMissionForm();
    // The row hangs in a scaled form and the veil is unscaled, so the form's scale is handed over
    // with it.
    if (missions)
        if (MissionRow* mission = missions->getRow(row)) lift(mission, _hintLayer, missions->getScaleX());

    // A menu item gets its touches from the menu that holds it, so the lifted shop button needs a
    // new one above the blocker.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    _hintLayer->addChild(menu);
    if (_shopButton) {
        lift(_shopButton, menu, 1.0f);
        // Growing by 1.15 and then by its inverse brings the button back to its starting scale
        // every two seconds, so the loop does not drift.
        engine::ScaleBy* grow = engine::ScaleBy::create(1.0f, 1.15f);
        _shopButton->runAction(
            engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse())));
    }

    engine::Sprite* panel = spriteOrEmpty("statsButtonBackground.png");
    panel->setName("upgradeHintPanel");
    const float width = panel->getContentSize().width;
    const float panelScale = width > 0.0f ? 0.4f * screen.width / width : 1.0f;
    panel->setScale(panelScale);
    // Starts three quarters of a screen to the left; the slide of one full width at the end brings
    // its centre to 0.25 of the screen.
    panel->setPosition(-0.75f * screen.width, 0.5f * screen.height);
    if (engine::Label* label = engine::Label::createWithBitmapFont(
            "fontMedium.fnt", LocalizedString("TUTORIAL_BUY_WEAPON_UPGRADE"))) {
        label->setMaxLineWidth(0.9f * width);
        label->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        // Cancels the panel's scale, so the text shows at 0.6 whatever the artwork's width: a
        // panel scaled 1.28 gives the label 0.46875, and 0.46875 * 1.28 = 0.6.
        label->setScale(0.6f / panelScale);
        panel->addChild(label);
    }
    _hintLayer->addChild(panel);
    panel->runAction(slide(engine::Vec2(screen.width, 0.0f)));
}

// --- Buttons ---

void GameOverLayer::didTapPlayItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    // Without a run state the new game falls back to one player in the normal mode.
    const int players = _state ? _state->numPlayers : 1;
    const bool crazy = _state && _state->isCrazyModeEnabled();
    if (GameScene* next = GameScene::create(true, players, crazy, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

void GameOverLayer::didTapShopItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    ShopScene* shop = ShopScene::create(true);
    if (!shop) return;
    // Set before the switch, so the shop has it by the time it is loaded. This is the copy from
    // the entry, as the run's flag is cleared by now.
    shop->weaponUpgradeTutorial = _weaponUpgradeHint;
    SceneManager::getInstance()->loadAndReplaceNextScene(shop);
}

void GameOverLayer::didTapHomeItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    if (GameScene* next = GameScene::create(false, 1, false, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

void GameOverLayer::didTapAndroidBackButton() {
    if (ShareImageLayer* share = getShareImage()) {
        share->didTapAndroidBackButton();
        return;
    }
    // While the upgrade hint is set, the shop is the way on, so the key must not offer a way round
    // it.
    if (_weaponUpgradeHint || !_slid) return;
    didTapHomeItem();
}

void GameOverLayer::didAccomplishMission() {
    // During the first frames the form does not exist yet, and then there is nothing to reload.
    if (MissionForm* missions = getMissionForm()) missions->reloadMissions();
}
