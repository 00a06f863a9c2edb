/*
 * Fills the panel read from the layout and switches it between two states, the list of the current
 * rank's missions and the skip view for one of them. init checks the layout's children once, and
 * the other methods then use them unchecked. reloadMissions builds the list and ties each mission
 * to its button through the button's user data; a tap hands that button back, and showMissionSkip
 * hides the list and puts the skip view over it. Buying a skip saves the profile and shows the
 * same view again in its accomplished state, from which a delayed action returns to
 * reloadMissions.
 */
#include "career/MissionForm.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "career/MissionRow.h"
#include "catalogue/VehicleConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/SceneManager.h"
#include "core/services/GAHelper.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/CashNode.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "rewards/Achievement.h"
#include "shop/ShopScene.h"

namespace {

const char* const kMediumFont = "fontMedium.fnt";
const char* const kSmallFont = "fontSmall.fnt";
const engine::Color3B kPriceColor(149, 203, 38);
// The tag ranges in the header leave room for four of each kind, and reloadMissions and stretchTo
// list their tags one by one, so a larger count would run into the next range.
constexpr int kRows = Mission::kMissionsPerRank;
constexpr int kSeparators = 3;
// An action's tag, looked up apart from the node tags, so it does not clash with the title's tag
// of the same value.
constexpr int kReloadActionTag = 1;

engine::Sprite* asSprite(engine::Node* node) {
    return dynamic_cast<engine::Sprite*>(node);
}

// User data is untyped, so this may only be given buttons that carry a Mission; the shop button
// carries a catalogue item and has its own handler. A null sender, or one that is not a node,
// gives null.
Mission* missionOf(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    return item ? static_cast<Mission*>(item->getUserData()) : nullptr;
}

// A bitmap label centred on a button, at a scale.
engine::Label* addCaption(engine::Node* button, const std::string& text, float scale) {
    engine::Label* caption = engine::Label::createWithBitmapFont(kMediumFont, text);
    if (!caption) return nullptr;
    const engine::Size size = button->getContentSize();
    caption->setPosition(0.5f * size.width, 0.5f * size.height);
    caption->setScale(scale);
    button->addChild(caption);
    return caption;
}

} // namespace

MissionForm* MissionForm::create(bool showSkip, bool openMissionsOnly, float width) {
    return engine::createRef(new (std::nothrow) MissionForm(), [&](MissionForm* form) {
        return form->init(showSkip, openMissionsOnly, width);
    });
}

engine::Label* MissionForm::getTitleLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kTitleTag));
}
engine::Menu* MissionForm::getMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag));
}
// The range check matters because the tags are consecutive: an index of 4 would ask for tag 17,
// which belongs to the captions.
engine::MenuItemSprite* MissionForm::getSkipButton(int index) const {
    engine::Menu* menu = getMenu();
    if (!menu || index < 0 || index >= kRows) return nullptr;
    return dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kFirstSkipButtonTag + index));
}
engine::Label* MissionForm::getSkipCaption(int index) const {
    if (index < 0 || index >= kRows) return nullptr;
    return dynamic_cast<engine::Label*>(getChildByTag(kFirstSkipCaptionTag + index));
}

// Index 4 would reach the skip view's tag, hence the check. Rows that showMissionSkip has merely
// hidden are still returned.
MissionRow* MissionForm::getRow(int index) const {
    if (index < 0 || index >= kRows) return nullptr;
    return dynamic_cast<MissionRow*>(getChildByTag(kFirstRowTag + index));
}

// Tests type as well as presence for the children that are later cast without a check. The
// placeholders and separators are used as plain nodes, so for them presence is enough.
bool MissionForm::hasLayoutChildren() const {
    bool complete = getTitleLabel() && getMenu() && dynamic_cast<engine::Label*>(getChildByTag(kLevelTag)) &&
                    asSprite(getChildByTag(kRankTag)) && asSprite(getChildByTag(kPanelTag));
    for (int i = 0; i < kRows; ++i)
        complete =
            complete && getSkipButton(i) && getSkipCaption(i) && getChildByTag(kFirstPlaceholderTag + i);
    for (int i = 0; i < kSeparators; ++i)
        complete = complete && getChildByTag(kFirstSeparatorTag + i);
    return complete;
}

// The order counts: the children are checked before anything uses them, the flags are set before
// reloadMissions reads them, and the stretch comes first because the rows take their size and
// position from the stretched placeholders.
bool MissionForm::init(bool skip, bool openOnly, float width) {
    if (!engine::Node::init()) return false;
    if (!LayoutReaderHelper::readNodeFromFile(kLayoutFile, this)) return false;
    if (!hasLayoutChildren()) {
        engine::log("MissionForm: %s lacks a tagged child", kLayoutFile);
        return false;
    }
    showSkip = skip;
    openMissionsOnly = openOnly;
    openedFromGameOver = false;
    if (width > 0.0f) stretchTo(width);

    // The level and the insignia are written only here; reloadMissions replaces the missions but
    // leaves these two as they are.
    const MilitarRange* rank = MilitarRange::getCurrentRange();
    static_cast<engine::Label*>(getChildByTag(kLevelTag))
        ->setString(LocalizedFormat("MISSION_LEVEL", rank->level));
    asSprite(getChildByTag(kRankTag))->setSpriteFrame(rank->miniImageName);

    // One scale for the four captions, the first one's fitted to its button.
    engine::Label* first = getSkipCaption(0);
    // The text has to be set before the width is measured below.
    for (int i = 0; i < kRows; ++i)
        getSkipCaption(i)->setString(LocalizedString("MISSION_SKIP_SHORT"));
    // The layout's own scale is the upper bound, so captions shrink but do not grow. With a button
    // 60 wide and a caption 90 wide, the limit is 0.9 * 60 / 90 = 0.6. A caption of no width skips
    // the division.
    float scale = first->getScale();
    if (first->getContentSize().width > 0.0f)
        scale =
            std::min(scale, 0.9f * getSkipButton(0)->getContentSize().width / first->getContentSize().width);
    for (int i = 0; i < kRows; ++i)
        getSkipCaption(i)->setScale(scale);

    reloadMissions();
    return true;
}

// Widens the form without distorting its text or buttons: the panel and separators are scaled, the
// placeholders get a wider content size, and the other children only move. From 300 to 450, r is
// 1.5 and a child at x 100 goes to 150. The factors multiply the present values, so a second call
// builds on the first.
void MissionForm::stretchTo(float width) {
    const engine::Size size = getContentSize();
    if (size.width <= 0.0f) return;
    const float r = width / size.width;
    setContentSize(engine::Size(width, size.height));
    for (int tag : {kPanelTag, kFirstSeparatorTag, kFirstSeparatorTag + 1, kFirstSeparatorTag + 2}) {
        engine::Node* node = getChildByTag(tag);
        node->setScaleX(node->getScaleX() * r);
    }
    engine::Menu* menu = getMenu();
    menu->setContentSize(menu->getContentSize() * r);
    for (int i = 0; i < kRows; ++i) {
        // A content size rather than a scale, because reloadMissions passes it to MissionRow,
        // which lays out its icon and text within it.
        engine::Node* placeholder = getChildByTag(kFirstPlaceholderTag + i);
        const engine::Size own = placeholder->getContentSize();
        placeholder->setContentSize(engine::Size(own.width * r, own.height));
    }
    for (engine::Node* child : getChildren())
        child->setPositionX(child->getPositionX() * r);
    // The buttons are children of the menu, so the loop over the form's own children does not
    // reach them.
    for (engine::Node* child : menu->getChildren())
        child->setPositionX(child->getPositionX() * r);
}

// Covers the menu, captions and separators only. The title stays visible because both states write
// their own text into it, and the rows are handled by the callers.
void MissionForm::showListChrome(bool visible) {
    getMenu()->setVisible(visible);
    for (int i = 0; i < kRows; ++i)
        getSkipCaption(i)->setVisible(visible);
    for (int i = 0; i < kSeparators; ++i)
        getChildByTag(kFirstSeparatorTag + i)->setVisible(visible);
}

// Can be called from either state and any number of times: it first removes what an earlier call
// or the skip view added, then builds the list afresh.
void MissionForm::reloadMissions() {
    // If the list is asked for during the wait after a skip, the pending action would otherwise
    // rebuild it a second time.
    stopActionByTag(kReloadActionTag);
    for (int tag :
         {kNoMoreTag, kFirstRowTag, kFirstRowTag + 1, kFirstRowTag + 2, kFirstRowTag + 3, kSkipViewTag})
        removeChildByTag(tag, true);
    getTitleLabel()->setString(LocalizedString("MISSION_TITLE"));

    const std::vector<Mission*> missions = Mission::getMissions(MilitarRange::getCurrentRange()->type);
    if (missions.empty()) {
        showListChrome(false);
        // The buttons outlive the list, so their pointers to the missions of an earlier list are
        // cleared.
        for (int i = 0; i < kRows; ++i)
            getSkipButton(i)->setUserData(nullptr);
        if (engine::Label* noMore =
                engine::Label::createWithBitmapFont(kSmallFont, LocalizedString("MISSION_NO_MORE"))) {
            noMore->setMaxLineWidth(0.9f * getContentSize().width);
            noMore->setAlignment(engine::TextHAlignment::Center);
            noMore->setPosition(0.5f * getContentSize().width, 0.5f * getContentSize().height);
            addChild(noMore, 1, kNoMoreTag);
        }
        return;
    }

    // The skip view and the empty list both hide the separators; the menu and captions get their
    // visibility back further down.
    for (int i = 0; i < kSeparators; ++i)
        getChildByTag(kFirstSeparatorTag + i)->setVisible(true);
    // A rank with fewer missions than rows leaves the last placeholders empty, and their buttons
    // get a null mission below.
    const int count = std::min(kRows, static_cast<int>(missions.size()));
    for (int i = 0; i < count; ++i) {
        const engine::Node* placeholder = getChildByTag(kFirstPlaceholderTag + i);
        if (MissionRow* row = MissionRow::create(missions[i], placeholder->getContentSize(), false)) {
            row->setPosition(placeholder->getPosition());
            addChild(row, 1, kFirstRowTag + i);
        }
    }

    // Hiding the menu hides all four buttons at once, so their own visibility only counts while
    // showSkip is set.
    getMenu()->setVisible(showSkip);
    for (int i = 0; i < kRows; ++i) {
        Mission* mission = i < count ? missions[i] : nullptr;
        engine::MenuItemSprite* button = getSkipButton(i);
        button->setNormalImage(spriteOrEmpty("formButtonTinyNormal.png"));
        button->setSelectedImage(spriteOrEmpty("formButtonTinySelected.png"));
        // The buttons are reused from one list to the next, so an action still running or a scale
        // left by a press is cleared here.
        button->stopAllActions();
        button->setScale(1.0f);
        button->setUserData(mission);
        const bool open = mission && !mission->isAccomplished();
        button->setVisible(!showSkip || open);
        getSkipCaption(i)->setVisible(showSkip && open);
        // Without openMissionsOnly a done or missing mission keeps a live button too;
        // didTapSkipItem then ignores the tap.
        if (!openMissionsOnly || open)
            button->setCallback([this](engine::Ref* sender) { didTapSkipItem(sender); });
        else
            button->setCallback(nullptr);
    }
}

void MissionForm::didTapSkipItem(engine::Ref* sender) {
    Mission* mission = missionOf(sender);
    if (!mission || mission->isAccomplished()) return;
    showMissionSkip(mission, false);
    SoundManager::playEffect("buttonOpen.ogg");
}

// Builds one of three views: an accomplished mission with its row and the wallet, a shop button
// for a needed vehicle, or a buy button with the price and the wallet. The three separators,
// hidden by now, serve as positions: the first for the row, the second for the buttons, the third
// for the wallet.
void MissionForm::showMissionSkip(Mission* mission, bool animate) {
    if (!mission) return;
    // After a purchase this is called while the view of the open mission is still up, so that one
    // goes first.
    removeChildByTag(kSkipViewTag, true);
    showListChrome(false);
    // The rows are hidden, not removed; the next reloadMissions deletes them.
    for (int i = 0; i < kRows; ++i)
        if (MissionRow* row = getRow(i)) row->setVisible(false);
    getTitleLabel()->setString(LocalizedString("MISSION_SKIP_TITLE"));

    const engine::Size size = getContentSize();
    engine::Node* view = engine::Node::create();
    view->setContentSize(size);
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setPosition(0.5f * size.width, 0.5f * size.height);
    addChild(view, 1, kSkipViewTag);

    if (MissionRow* row =
            MissionRow::create(mission, getChildByTag(kFirstPlaceholderTag)->getContentSize(), false)) {
        row->setPosition(getChildByTag(kFirstSeparatorTag)->getPosition());
        view->addChild(row, 0, kSkipRowTag);
        // The row already shows this mission; replacing it with itself is done for the explosion
        // and sound.
        if (mission->isAccomplished() && animate) row->replaceMission(mission);
    }

    if (mission->isAccomplished()) {
        // Only the animated case schedules the return to the list; otherwise the view stays until
        // something calls reloadMissions.
        if (animate) {
            engine::Action* reload =
                engine::Sequence::create(engine::DelayTime::create(kReloadAfterSkip),
                                         engine::CallFunc::create([this] { reloadMissions(); }));
            // The tag lets reloadMissions cancel the wait. The action runs on the form itself,
            // whose pointer the callback holds.
            reload->setTag(kReloadActionTag);
            runAction(reload);
        }
        addWallet(view);
        return;
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    view->addChild(menu, 1, kSkipMenuTag);
    engine::MenuItemSprite* button = makeSkipMainButton(menu);

    const VehicleType needed = mission->getVehicleNeededToAccomplish();
    VehicleConfig* vehicle = needed != Mission::kNoVehicle ? VehicleConfig::getVehicle(needed) : nullptr;
    // Nothing is paid in this case, so the button gets a caption instead of a price and no wallet
    // is added.
    if (vehicle && vehicle->isPurchased()) {
        button->setCallback([this](engine::Ref* sender) { didTapGoToShop(sender); });
        // Cast to ItemConfig before it becomes an untyped pointer, because didTapGoToShop reads it
        // back as exactly that type; storing the VehicleConfig pointer could give a wrong address
        // there.
        button->setUserData(static_cast<ItemConfig*>(vehicle));
        addCaption(button, LocalizedString("MENU_SHOP"), 0.8f);
        return;
    }

    button->setCallback([this](engine::Ref* sender) { didTapBuyItem(sender); });
    button->setUserData(mission);
    engine::Sprite* icon = spriteOrEmpty("formSpecialCoin.png");
    icon->setScale(0.5f);
    button->addChild(icon);
    if (engine::Label* price = engine::Label::createWithBitmapFont(
            kMediumFont, NumberFormat::formatInteger(mission->skipPrice))) {
        price->setScale(0.8f);
        price->setColor(kPriceColor);
        button->addChild(price);
        // Centres icon and price as a pair, using their scaled widths. With a button 200 wide, a
        // price of 60 and an icon of 40, the icon's centre is at 70 and the price's at 70 + 24 +
        // 30 = 124, which leaves a gap of 4 between them.
        const engine::Size bs = button->getContentSize();
        const float iw = icon->getContentSize().width * icon->getScaleX();
        const float lw = price->getContentSize().width * price->getScaleX();
        icon->setPosition(0.5f * (bs.width - lw), 0.5f * bs.height);
        price->setPosition(icon->getPositionX() + 0.6f * iw + 0.5f * lw, icon->getPositionY());
    }
    addWallet(view);
}

// Returns the main button without a callback or user data; showMissionSkip sets both once it knows
// whether the button buys or leads to the shop.
engine::MenuItemSprite* MissionForm::makeSkipMainButton(engine::Menu* menu) {
    engine::MenuItemSprite* main = engine::MenuItemSprite::create(spriteOrEmpty("formButtonBuyNormal.png"),
                                                                  spriteOrEmpty("formButtonBuySelected.png"));
    main->setPosition(getChildByTag(kFirstSeparatorTag + 1)->getPosition());
    menu->addChild(main, 0, kSkipMainButtonTag);

    // The pressed state is the same image drawn additively, which brightens it.
    engine::Sprite* selected = spriteOrEmpty("formButtonBack.png");
    selected->setBlendFunc(engine::kAdditive);
    engine::MenuItemSprite* back =
        engine::MenuItemSprite::create(spriteOrEmpty("formButtonBack.png"), selected,
                                       [this](engine::Ref* sender) { didTapSkipBackItem(sender); });
    const float mainWidth = main->getContentSize().width, backWidth = back->getContentSize().width;
    // Puts the back button's right edge against the main button's left edge: with the main button
    // 200 wide at x 300 and the back button 60 wide, the back button's centre is at 170 and both
    // edges are at 200.
    back->setPosition(main->getPositionX() - 0.5f * backWidth - 0.5f * mainWidth, main->getPositionY());
    menu->addChild(back, 0, kSkipBackButtonTag);
    return main;
}

// The wallet belongs to the view and goes with it; its taps are reported to the form, which
// ignores them.
void MissionForm::addWallet(engine::Node* view) {
    CashNode* wallet = CashNode::create(true);
    if (!wallet) return;
    wallet->delegate = this;
    wallet->setPosition(getChildByTag(kFirstSeparatorTag + 2)->getPosition());
    view->addChild(wallet, 0, kWalletTag);
}

// The mission is tested again here, so a further tap after the purchase charges nothing. Having
// exactly the price is enough; with less, the tap has no effect.
void MissionForm::didTapBuyItem(engine::Ref* sender) {
    Mission* mission = missionOf(sender);
    if (!mission || mission->isAccomplished()) return;
    GameManager* profile = GameManager::getInstance();
    const int price = mission->skipPrice;
    if (profile->_specialCoins < price) return;

    SoundManager::playEffect("buttonBuy.ogg");
    {
        // The price and both flags reach the store together: a skip is paid once and counted once.
        SDCloudUserDefaults::Batch batch;
        mission->setIsAccomplished(true);
        // Marking the mission rewarded without adding its reward means a skipped mission pays
        // none: MissionRow::reward returns at once for it.
        mission->setIsRewarded(true);
        profile->_specialCoins -= price;
        profile->_specialCoinsSpent += price;
        profile->save();
    }
    // The longest int takes 11 characters and the terminator, so 16 is enough; the event name
    // below needs at most 27 and the terminator.
    char id[16];
    std::snprintf(id, sizeof id, "%d", mission->id);
    GAHelper::addResourceEvent(GAResourceType::Sink, "Gem", price, "SkipMission", id);
    char design[48];
    std::snprintf(design, sizeof design, "Mission:%d:skipped", mission->id);
    GAHelper::addDesignEvent(design, profile->_gamesPlayedInRange);
    Achievement::didSkipMission();
    // The mission now counts as accomplished, so this takes the animated branch and starts the
    // wait before the list returns.
    showMissionSkip(mission, true);
}

void MissionForm::didTapGoToShop(engine::Ref* sender) {
    SoundManager::playEffect("buttonOpen.ogg");
    // When the form is already shown inside the shop, the tap only plays its sound and no second
    // shop is stacked up.
    if (dynamic_cast<ShopScene*>(engine::Director::getInstance()->getRunningScene())) return;
    auto* item = dynamic_cast<engine::Node*>(sender);
    ShopScene* shop = ShopScene::create(openedFromGameOver);
    if (!shop) return;
    // Has to be set before the scene is handed over, so that the shop knows which item to show
    // when it opens.
    shop->itemToShow = item ? static_cast<ItemConfig*>(item->getUserData()) : nullptr;
    SceneManager::getInstance()->loadAndReplaceNextScene(shop);
}

// Leaves the skip view by rebuilding the list, which also picks up any change in the missions
// since.
void MissionForm::didTapSkipBackItem(engine::Ref* /*sender*/) {
    SoundManager::playEffect("buttonClose.ogg");
    reloadMissions();
}
