/*
 * Fills the statistics panel of a finished run and runs its one offer: watch a video to double the
 * run's coins. The nodes come from a layout file and are found by tag, so a missing one is
 * skipped. The offer goes from Open to Pending on a tap and to Ended by a reward, a cancel or a
 * timeout; the ad notices arrive as events and count only while it is Pending. While the offer
 * stands the share picture is hidden, and ending it brings the picture back. The run state is
 * shared with the screen, so a granted reward is written into it.
 */
#include "hud/GameOverStats.h"

#include <algorithm>
#include <new>

#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/services/AdHelper.h"
#include "core/services/GAHelper.h"
#include "core/services/InternetConnectionChecker.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "hud/ShareImageLayer.h"
#include "online/GCManager.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "shop/EquipmentPreviewNode.h"

namespace {

engine::Action* pulse(float seconds, float by) {
    engine::ScaleBy* grow = engine::ScaleBy::create(seconds, by);
    // The reverse step undoes the growth exactly, so one beat lasts twice the given seconds and
    // the scale does not creep.
    return engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse()));
}

GameScene* runningPlayScene() {
    // Can be null, for instance when no play scene is running, so callers test the result before
    // they touch its loading layer.
    return GameState::getGameScene();
}

} // namespace

GameOverStats* GameOverStats::create(GameState* state) {
    return create(state, InternetConnectionChecker::isConnectionAvailable());
}

GameOverStats* GameOverStats::create(GameState* state, bool online) {
    return engine::createRef(new (std::nothrow) GameOverStats(),
                             [&](GameOverStats* s) { return s->init(state, online); });
}

bool GameOverStats::init(GameState* state, bool online) {
    // A null state fails here, so the methods below use gameState without testing it.
    if (!engine::Node::init() || !state) return false;
    if (!LayoutReaderHelper::readNodeFromFile(kLayoutFile, this)) return false;
    configure(state, online);
    return true;
}

GameOverStats::~GameOverStats() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The callbacks hold a plain pointer to this panel. Slots are still null when init failed
    // before listen() ran, hence the test.
    for (auto& listener : _listeners)
        if (listener) dispatcher->removeListener(listener.get());
}

void GameOverStats::configure(GameState* state, bool online) {
    gameState = state;
    videoWaitTime = 0.0f;
    waitingForVideo = false;
    // The order counts: the thumbnail must exist before makeOffer, which hides it while the offer
    // is open. The coin figures are not set here; the screen calls updateCoins once it has added
    // the panel.
    fillFigures();
    addThumbnail();
    makeOffer(online);
    addPreview();
    listen();
    scheduleUpdate();
}

engine::Label* GameOverStats::getLabel(int tag) const {
    return dynamic_cast<engine::Label*>(getChildByTag(tag));
}

engine::Menu* GameOverStats::getMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag));
}

engine::MenuItemSprite* GameOverStats::getShareItem() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kShareItemTag)) : nullptr;
}

engine::MenuItemSprite* GameOverStats::getDuplicateItem() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kDuplicateItemTag)) : nullptr;
}

void GameOverStats::setText(int tag, const std::string& text) {
    if (engine::Label* label = getLabel(tag)) label->setString(text);
}

void GameOverStats::fillFigures() {
    // The fraction is cut off, not rounded: 1234.9 shows as 1234.
    setText(kDistanceTag, NumberFormat::formatInteger(static_cast<int>(gameState->distance)));
    setText(kKillsTag, NumberFormat::formatInteger(gameState->getNumKills()));
    const int hits = gameState->playerShotHits, shots = hits + gameState->playerShotMisses;
    // No shots at all gives 0 rather than a division by zero. Otherwise the result is cut to a
    // whole number: 7 hits and 2 misses are 700 / 9 = 77.8, shown as 77%.
    const int accuracy = shots < 1 ? 0 : static_cast<int>(static_cast<float>(hits) * 100.0f / shots);
    std::string text;
    TextFormat::format("%s%%", text, NumberFormat::formatInteger(accuracy));
    setText(kAccuracyTag, text);

    setText(kDistanceTitleTag, LocalizedString("GAME_OVER_DISTANCE"));
    setText(kCoinsTitleTag, LocalizedString("GAME_OVER_COINS"));
    setText(kKillsTitleTag, LocalizedString("GAME_OVER_KILLS"));
    setText(kAccuracyTitleTag, LocalizedString("GAME_OVER_ACCURACY"));
    setText(kNewRecordTag, LocalizedString("GAME_OVER_NEW_RECORD"));
    setText(kCollectedTitleTag, LocalizedString("GAME_OVER_COLLECTED"));
    if (engine::Label* cash = getLabel(kCashTitleTag)) {
        cash->setString(LocalizedString("GAME_OVER_CASH"));
        const float width = cash->getContentSize().width;
        // Shrinks a long translation to a fifth of the panel's width and leaves a short one at the
        // layout's scale. On a panel 600 wide a label 200 wide gets at most 120 / 200 = 0.6.
        if (width > 0.0f) cash->setScale(std::min(cash->getScale(), 0.2f * getContentSize().width / width));
    }
    for (int tag : {20, 21})
        if (engine::Node* hidden = getChildByTag(tag)) hidden->setVisible(false);

    // The bookkeeping has folded this run in already: a new best holds the run's whole metres,
    // so the mark shows when the run's fraction goes beyond the stored number.
    if (engine::Label* record = getLabel(kNewRecordTag)) {
        // With 1234 stored, a run of 1234.6 blinks the mark and a run of exactly 1234 hides it.
        if (gameState->distance > static_cast<float>(GameManager::getInstance()->_bestDistance))
            record->runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, 1)));
        else
            record->setVisible(false);
    }
}

void GameOverStats::addThumbnail() {
    engine::Menu* menu = getMenu();
    engine::MenuItemSprite* item = getShareItem();
    engine::Sprite* picture = nullptr;
    // A missing or unreadable file is logged by the texture cache and leaves no thumbnail.
    if (!gameState->screenshotPath.empty() && menu && item)
        picture = ShareImageLayer::createPicture(gameState->screenshotPath);
    if (!picture) {
        // Without a picture the share item goes too, and _thumbnail stays unset.
        enableShareImageItem(false);
        return;
    }
    item->setCallback([this](engine::Ref*) { didTapShareImageItem(); });
    const engine::Size itemSize = item->getContentSize();
    // The picture area is a little smaller than the item as it appears, so the item's border stays
    // visible round it: 200 by 150 at scale 1 leaves 188 by 132.
    const engine::Size frameSize(itemSize.width * item->getScaleX() * 0.94f,
                                 itemSize.height * item->getScaleY() * 0.88f);
    // The item's position is in the menu's space, while the frame and picture become children of
    // the panel.
    const engine::Vec2 where = convertToNodeSpace(menu->convertToWorldSpace(item->getPosition()));
    const int z = menu->getLocalZOrder();

    engine::LayerColor* frame =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), frameSize.width, frameSize.height);
    // A layer ignores its anchor by default and would be placed by its lower left corner; this
    // centres it on the item and lets it turn about its middle.
    frame->setIgnoreAnchorForPosition(false);
    frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    frame->setPosition(where);
    frame->setRotation(item->getRotation());
    addChild(frame, z, kFrameTag);

    const engine::Size size = picture->getContentSize();
    // The smaller factor keeps the whole picture inside: 1280 by 720 in 188 by 132 takes 0.147,
    // not 0.183, and the black frame shows above and below. The test avoids dividing by zero.
    if (size.width > 0.0f && size.height > 0.0f)
        picture->setScale(std::min(frameSize.width / size.width, frameSize.height / size.height));
    picture->setPosition(where);
    picture->setRotation(item->getRotation());
    // Same z as the frame but added after it, so the picture draws over the black.
    addChild(picture, z, kThumbnailTag);
    _thumbnail = picture;
    menu->setLocalZOrder(z + 1); // the items draw over the picture
}

void GameOverStats::makeOffer(bool online) {
    engine::MenuItemSprite* item = getDuplicateItem();
    engine::Label* caption = getLabel(kDuplicateCaptionTag);
    if (caption) {
        // The width the layout gave the caption becomes its wrapping limit, so it must be read
        // before the new text changes it.
        caption->setMaxLineWidth(caption->getContentSize().width);
        caption->setString(LocalizedString("MENU_DUPLICATE_PROFITS"));
    }
    if (!item) return;
    item->setCallback([this](engine::Ref*) { didTapDuplicateItem(); });
    // A run that was doubled once gets no second offer, even when its panel is built anew, since
    // the mark is kept in the run state. Offline there is no video to watch.
    if (gameState->coinsDoubled || !online) {
        item->setEnabled(false);
        item->setVisible(false);
        if (caption) caption->setVisible(false);
        return;
    }
    _offer = Offer::Open;
    if (auto* pressed = dynamic_cast<engine::Sprite*>(item->getSelectedImage()))
        pressed->setBlendFunc(engine::kAdditive);
    item->runAction(pulse(0.6f, 1.15f));
    engine::Sprite* sun = spriteOrEmpty("armoryRisingSun.png");
    sun->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    sun->setBlendFunc(engine::kAdditive);
    sun->setScale(5.0f);
    sun->setOpacity(192);
    sun->setColor(engine::Color3B(254, 252, 120));
    sun->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.0f, 360.0f)));
    // As a child at z -1 the sun draws behind the item's picture, swells with its pulse and
    // vanishes when the item is hidden.
    item->addChild(sun, -1, kRisingSunTag);
    enableShareImageItem(false); // until the offer ends
}

void GameOverStats::addPreview() {
    engine::Node* place = getChildByTag(kPreviewPlaceTag);
    if (!place) return;
    EquipmentPreviewNode* preview = EquipmentPreviewNode::create(gameState);
    if (!preview) return;
    preview->takeRunState = true; // the shop it opens returns to this run's game-over screen
    preview->setPosition(place->getPosition());
    const float width = preview->getContentSize().width;
    // Fits the preview to the placeholder's width without enlarging it: 400 wide in a place of 300
    // gives 0.75. The height is not considered.
    if (width > 0.0f) preview->setScale(std::min(place->getContentSize().width / width, 1.0f));
    addChild(preview, 1);
    _preview = preview;
}

void GameOverStats::listen() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto on = [&](int slot, const std::string& name, void (GameOverStats::*handler)()) {
        // These notices go through the shared dispatcher and are not addressed to this panel, so
        // the video handlers check the offer's state before acting.
        _listeners[slot] = engine::CustomEventListener::create(
            name, [this, handler](engine::CustomEvent*) { (this->*handler)(); });
        dispatcher->addListener(_listeners[slot].get(), this);
    };
    on(0, AdHelper::AdHelperReceivedOffersNotification, &GameOverStats::videoDidRequest);
    on(1, AdHelper::AdHelperVideoStartedNotification, &GameOverStats::videoDidStart);
    on(2, AdHelper::AdHelperVideoFinishedNotification, &GameOverStats::videoDidFinish);
    on(3, AdHelper::AdHelperVideoCancelledNotification, &GameOverStats::videoDidCancel);
    // Kept apart from the helper because this handler takes an argument; a change there may have
    // altered the profile's coins.
    _listeners[4] = engine::CustomEventListener::create(GCManager::GCChangedStateNotification,
                                                        [this](engine::CustomEvent*) { updateCoins(true); });
    dispatcher->addListener(_listeners[4].get(), this);
}

void GameOverStats::updateCoins(bool animate) {
    const GameManager* profile = GameManager::getInstance();
    const std::pair<int, int> figures[] = {{kRunCoinsTag, gameState->coins},
                                           {kRunSpecialCoinsTag, gameState->specialCoins},
                                           {kProfileCoinsTag, profile->_money},
                                           {kProfileSpecialCoinsTag, profile->_specialCoins}};
    for (const auto& [tag, value] : figures) {
        engine::Label* label = getLabel(tag);
        if (!label) continue;
        const std::string text = NumberFormat::formatInteger(value);
        // Compared before the new text is set, so a figure that stays the same does not jump.
        const bool changed = text != label->getString();
        label->setString(text);
        // Jumps to 1.5 times its size almost at once, then shrinks by 0.6666667 over half a
        // second; the two factors multiply to 1, so the label ends as it began.
        if (animate && changed)
            label->runAction(engine::Sequence::create(engine::ScaleBy::create(0.01f, 1.5f),
                                                      engine::ScaleBy::create(0.5f, 0.6666667f)));
    }
}

void GameOverStats::enableShareImageItem(bool on) {
    if (engine::MenuItemSprite* item = getShareItem()) {
        item->setVisible(on);
        item->setEnabled(on);
    }
    // The picture and its frame are children of the panel, not of the item, so they have to be
    // switched separately.
    for (int tag : {kThumbnailTag, kFrameTag})
        if (engine::Node* node = getChildByTag(tag)) node->setVisible(on);
}

void GameOverStats::didTapShareImageItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    engine::Node* screen = getParent();
    if (!_thumbnail || !screen) return;
    // Added to the screen rather than to this panel, so the panel's scale does not apply to it.
    // The back key finds it there by its type.
    if (ShareImageLayer* layer = ShareImageLayer::create(gameState, _thumbnail))
        screen->addChild(layer, kShareImageZ);
}

void GameOverStats::didTapDuplicateItem() {
    if (_offer != Offer::Open) return;
    SoundManager::playEffect("buttonOpen.ogg");
    // Leaving Open first makes a second tap do nothing while the video is loading or playing.
    _offer = Offer::Pending;
    if (AdHelper::isVideoRewardReady()) {
        showVideo();
    } else {
        videoWaitTime = 0.0f;
        // The request is only noted here; videoDidRequest goes on when the notice comes, or update
        // gives up after the time limit.
        waitingForVideo = true;
        AdHelper::loadVideoReward();
    }
    if (GameScene* scene = runningPlayScene()) scene->showLoadingLayer();
}

void GameOverStats::showVideo() {
    // Starting the clock again gives the start of the video its own full time limit, whatever the
    // loading took.
    videoWaitTime = 0.0f;
    _waitingForStart = true;
    AdHelper::showVideoReward();
}

void GameOverStats::videoDidRequest() {
    // A notice of offers that this panel did not ask for, or that comes after the timeout, must
    // not start a video.
    if (_offer != Offer::Pending || !waitingForVideo) return;
    waitingForVideo = false;
    if (AdHelper::isVideoRewardReady())
        showVideo();
    else
        grant(); // loaded but not showable: the player is not made to pay for it
}

void GameOverStats::videoDidStart() {
    // Stops the clock, so a video that is running is not cut off by the time limit. From here a
    // finish or a cancel ends the offer.
    if (_offer == Offer::Pending) _waitingForStart = false;
}

void GameOverStats::videoDidFinish() {
    // Paying moves the offer to Ended, so a repeated notice cannot pay twice.
    if (_offer == Offer::Pending) grant();
}

void GameOverStats::videoDidCancel() {
    if (_offer != Offer::Pending) return;
    endOffer();
    GAHelper::addDesignEvent("Navigation:End:video_false");
}

void GameOverStats::grant() {
    // Copied first, because the run's figures are doubled below while the reports need the amount
    // that was added.
    const int coins = gameState->coins, specialCoins = gameState->specialCoins;
    waitingForVideo = false;
    GameManager* profile = GameManager::getInstance();
    // The run's first share is in the profile already, so one more is added: with 120 coins the
    // profile gains 120 and the run then shows 240.
    profile->_money += coins;
    profile->_specialCoins += specialCoins;
    profile->saveJustCoinsAndSpecialCoins();
    // This is what makeOffer reads, so a later panel for the same run leaves the offer out.
    gameState->coinsDoubled = true;
    gameState->coins = 2 * coins;
    gameState->specialCoins = 2 * specialCoins;
    SoundManager::playEffect("buttonBuy.ogg");
    // Comes after the profile and the run have both changed, so all the figures jump together.
    updateCoins(true);
    endOffer();
    GAHelper::addResourceEvent(GAResourceType::Source, "Coin", coins, "Video", "End");
    GAHelper::addResourceEvent(GAResourceType::Source, "Gem", specialCoins, "Video", "End");
    GAHelper::addDesignEvent("Navigation:End:video_true");
}

void GameOverStats::endOffer() {
    // The common end for reward, cancel and timeout. It pays nothing itself; the coins, if any,
    // were added by grant beforehand.
    _offer = Offer::Ended;
    waitingForVideo = false;
    _waitingForStart = false;
    if (GameScene* scene = runningPlayScene()) scene->removeLoadingLayer();
    if (engine::MenuItemSprite* item = getDuplicateItem()) {
        item->setEnabled(false);
        item->setVisible(false);
    }
    if (engine::Node* caption = getChildByTag(kDuplicateCaptionTag)) caption->setVisible(false);
    // The share picture was hidden to leave room for the offer and returns only if the run has
    // one.
    if (hasScreenshot()) enableShareImageItem(true);
}

void GameOverStats::update(float dt) {
    // Time counts while a load or a start is awaited, and stands still before the tap and during
    // the video.
    if (!waitingForVideo && !_waitingForStart) return;
    videoWaitTime += dt;
    // Giving up takes the loading layer away, so a video that never arrives does not leave the
    // player stuck; no coins are added.
    if (videoWaitTime >= kVideoWaitLimit) endOffer();
}
