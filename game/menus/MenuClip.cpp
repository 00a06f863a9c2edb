/*
 * Builds the options strip and slides it in and out above the menu. The rows are created first,
 * while the background that follows supplies the strip's width, so the rows can be placed only
 * after both exist. The two resting positions are derived last, from the finished content size,
 * and the strip is parked at the closed one. From then on open and close compare the request with
 * _isOpen and leave the sliding to moveTo.
 */
#include "menus/MenuClip.h"

#include <algorithm>
#include <new>

#include "career/MilitarRange.h"
#include "core/profile/GameManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "menus/MenuButtons.h"
#include "menus/MenuLayer.h"

namespace {

// The handler is a pointer to member, so the rows can be a constexpr table with no menu at hand;
// init pairs it with the menu that create was given.
struct RowSpec {
    const char* frame;
    const char* text;
    void (MenuLayer::*handler)();
};

// The rows every rank shows; the two-player row follows from rank level 3.
constexpr RowSpec kRows[] = {
    {"menuSettings.png", "SETTINGS_TITLE", &MenuLayer::didTapSettingsItem},
    {"menuAchievements.png", "ACHIEVEMENTS", &MenuLayer::didTapAchievementsItem},
    {"menuMissions.png", "MISSION_TITLE", &MenuLayer::didTapMissionsItem},
    {"menuDailyReward.png", "DAILY_REWARD_TITLE", &MenuLayer::didTapDailyRewardItem},
    {"menuPoker.png", "STATISTICS_HEADER_POKER", &MenuLayer::didTapPokerItem},
};
constexpr RowSpec kMultiplayerRow{"menuMultiplayer.png", "MENU_MULTIPLAYER",
                                  &MenuLayer::didTapMultiplayerItem};

} // namespace

MenuClip* MenuClip::create(MenuLayer* menu) {
    return engine::createRef(new (std::nothrow) MenuClip(), [menu](MenuClip* c) { return c->init(menu); });
}

bool MenuClip::init(MenuLayer* menu) {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size window = engine::Director::getInstance()->getWindowSize();

    _rowMenu = engine::Menu::create();
    _rowMenu->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    addChild(_rowMenu, kRowMenuZ);

    // The inner callback copies the menu pointer and the handler, because it outlives this lambda.
    // With a null menu the row still lights up but a tap does nothing. A row that could not be
    // made is left out and returned as null.
    auto add = [this, menu](const RowSpec& row) {
        auto handler = row.handler;
        engine::MenuItemSprite* item =
            createItem(row.frame, LocalizedString(row.text), [menu, handler](engine::Ref*) {
                if (menu) (menu->*handler)();
            });
        if (item) _rowMenu->addChild(item);
        return item;
    };
    for (const RowSpec& row : kRows)
        add(row);
    // Added after the table's rows, so it ends up at the bottom: the layout below follows the
    // order of the children.
    if (MilitarRange::getCurrentRange()->level >= MilitarRange::getMultiplayerUnlockLevel()) {
        engine::MenuItemSprite* row = add(kMultiplayerRow);
        if (row && GameManager::getInstance()->_notificationMultiplayer)
            MenuButtons::addNewMark(row, -0.1f, 0.5f, 1, kNewMarkTag);
    }

    engine::Sprite* background = spriteOrEmpty("menuRow.png");
    background->setOpacity(kBackgroundOpacity);
    const float backgroundHeight = background->getContentSize().height;
    // Only the height is stretched, so the strip keeps the frame's width: a 100 high frame in a
    // 640 high window gets 6.4. An empty sprite has height 0 and keeps scale 1 instead of dividing
    // by it.
    background->setScaleY(backgroundHeight > 0.0f ? window.height / backgroundHeight : 1.0f);
    setContentSize(engine::Size(background->getContentSize().width, window.height));
    background->setPosition(0.5f * getContentSize().width, 0.5f * getContentSize().height);
    addChild(background, kBackgroundZ);

    // Rows from the top down; the menu shrinks when they are taller than the window.
    _rowMenu->setPosition(0.0f, window.height);
    // The menu's origin sits at the strip's top, so rows go to negative y. Three rows of height 80
    // get their centres at -40, -120 and -200.
    float stacked = 0.0f;
    for (engine::Node* row : _rowMenu->getChildren()) {
        const float height = row->getContentSize().height;
        row->setPosition(0.5f * getContentSize().width, -0.5f * height - stacked);
        stacked += height;
    }
    // Rows totalling 720 in a 640 window give 0.89; a total of 320 would give 2 and is capped at
    // 1. With the anchor at (0, 0) the scaling keeps the origin in place, so the rows stay hung
    // from the top.
    if (stacked > 0.0f) _rowMenu->setScale(std::min(window.height / stacked, 1.0f));

    const float width = getContentSize().width, height = getContentSize().height;
    // The strip is placed by its centre. A 200 wide strip in a 960 x 640 window opens at (862,
    // 320), its right edge at 962, and closes at (862, 960), its bottom edge at 640. The shared x
    // makes the slide purely vertical.
    _openPosition = engine::Vec2(window.width - 0.49f * width, window.height - 0.5f * height);
    _closedPosition = engine::Vec2(_openPosition.x, window.height + 0.5f * height);
    setPosition(_closedPosition);
    return true;
}

engine::MenuItemSprite* MenuClip::createItem(const std::string& frame, const std::string& text,
                                             std::function<void(engine::Ref*)> callback) {
    engine::MenuItemSprite* row = MenuButtons::litButton("menuRow.png", std::move(callback));
    if (!row) return nullptr;
    row->getNormalImage()->setOpacity(0); // the background shows through
    const engine::Size size = row->getContentSize();

    engine::Sprite* icon = spriteOrEmpty(frame);
    const float iconHeight = icon->getContentSize().height;
    // Icons are shrunk to 90 % of the row's height but never enlarged: in a row of 100, an icon of
    // 150 gets 0.6 and one of 60 stays at 1.
    if (iconHeight > 0.0f) icon->setScale(std::min(0.9f * size.height / iconHeight, 1.0f));
    const float iconWidth = icon->getContentSize().width * icon->getScale();
    icon->setPosition(0.5f * iconWidth, 0.5f * size.height);
    row->addChild(icon);

    if (engine::Label* label =
            engine::Label::createWithBitmapFont("fontMedium.fnt", text, engine::TextHAlignment::Left)) {
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPosition(iconWidth, icon->getPositionY());
        const float labelWidth = label->getContentSize().width;
        // The text may fill 90 % of the room right of the icon, at a scale of 0.9 at most. With a
        // row of 400 and an icon of 100, a label of 540 gets 270 / 540 = 0.5, while one of 200 is
        // capped at 0.9.
        if (labelWidth > 0.0f) label->setScale(std::min(0.9f * (size.width - iconWidth) / labelWidth, 0.9f));
        row->addChild(label);
    }

    engine::Sprite* divider = spriteOrEmpty("menuHorizontalLine.png");
    divider->setPosition(0.5f * size.width, 0.0f);
    const float dividerWidth = divider->getContentSize().width;
    if (dividerWidth > 0.0f) divider->setScaleX(0.5f * size.width / dividerWidth);
    row->addChild(divider);
    return row;
}

void MenuClip::open() {
    if (!_isOpen) moveTo(true);
}

void MenuClip::close() {
    if (_isOpen) moveTo(false);
}

// The old move is stopped first, or two moves would pull at the position together. _isOpen changes
// when the slide starts, not when it ends, so a close during the opening slide is accepted and
// turns the strip around.
void MenuClip::moveTo(bool opened) {
    stopActionByTag(MenuLayer::kClipMoveActionTag);
    engine::Action* move =
        engine::MoveTo::create(MenuLayer::kClipMoveDuration, opened ? _openPosition : _closedPosition);
    move->setTag(MenuLayer::kClipMoveActionTag);
    runAction(move);
    _isOpen = opened;
}
