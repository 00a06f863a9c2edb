/*
 * Finds a layout's children by tag and fills them or swaps them for live nodes, and ties screens
 * to the leaderboard manager's data and events. A replacement takes over the placeholder's tag, so
 * later lookups by that tag reach the new node. Missing parents and children are tolerated, so a
 * layout may lack a piece.
 */
#include "online/LeaderboardNodes.h"

#include <algorithm>
#include <new>

#include "core/ui/ScrollLayer.h"
#include "engine/Director.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardManager.h"

namespace LeaderboardNodes {

engine::Label* labelOf(const engine::Node* parent, int tag) {
    return parent ? dynamic_cast<engine::Label*>(parent->getChildByTag(tag)) : nullptr;
}

void setText(const engine::Node* parent, int tag, const std::string& text) {
    if (engine::Label* label = labelOf(parent, tag)) label->setString(text);
}

engine::Sprite* replaceWithFlag(engine::Node* parent, int tag, const std::string& code, float scale) {
    engine::Node* placeholder = parent ? parent->getChildByTag(tag) : nullptr;
    if (!placeholder) return nullptr;
    engine::Sprite* flag = LeaderboardManager::createCountryFlagSprite(code);
    if (!flag) return nullptr;
    flag->setScale(scale);
    flag->setPosition(placeholder->getPosition());
    // The flag already exists and has its position by now: a failed creation returns earlier with
    // the placeholder still in place.
    parent->removeChild(placeholder, true);
    parent->addChild(flag, 0, tag);
    return flag;
}

void fitToBox(engine::Label* label, const engine::Node* box) {
    // A label 200 wide in a box of 150 gets 0.75; one 100 wide would get 1.5 and is held at 1. The
    // width test keeps an empty label from dividing by zero.
    if (label && box && label->getContentSize().width > 0.0f)
        label->setScale(std::min(1.0f, box->getContentSize().width / label->getContentSize().width));
}

ScrollLayer* replaceWithList(engine::Node* parent, int tag, float width, float rowDistance) {
    engine::Node* placeholder = parent ? parent->getChildByTag(tag) : nullptr;
    if (!placeholder) return nullptr;
    const float height = placeholder->getContentSize().height;
    const engine::Vec2 centre = placeholder->getPosition();
    parent->removeChild(placeholder, true);
    ScrollLayer* list = engine::createRef(new (std::nothrow) ScrollLayer());
    if (!list) return nullptr;
    list->setScrollSize(engine::Size(width, height));
    list->setIsVerticalScroll(true);
    // Half the size turns the centre into a corner: centre (200, 150) with a 300 by 100 list gives
    // (50, 100).
    list->setPosition(centre - engine::Vec2(width / 2.0f, height / 2.0f));
    list->setScrollMargin(engine::Vec2(width * 0.5f, rowDistance * 0.55f));
    list->setScrollPadding(rowDistance);
    parent->addChild(list, 1, tag);
    return list;
}

void askForData() {
    LeaderboardManager* manager = LeaderboardManager::getInstance();
    // The unforced refresh may post its event before returning, so listeners must be in place
    // first. A login only leads to LeaderboardManagerDidLogin, on which the board has to ask
    // again.
    if (manager->isLogged())
        manager->refreshLeaderboard(false);
    else
        manager->login();
}

void listen(engine::Node* node, const std::string& event, std::function<void()> handler) {
    engine::Director::getInstance()->getEventDispatcher()->addListener(
        engine::CustomEventListener::create(
            event, [handler = std::move(handler)](engine::CustomEvent*) { handler(); }),
        node);
}

const char* trophyFrame(TrophyRanks::Trophy trophy) {
    switch (trophy) {
    case TrophyRanks::Trophy::Gold:
        return "formTrophyGold.png";
    case TrophyRanks::Trophy::Silver:
        return "formTrophySilver.png";
    case TrophyRanks::Trophy::Bronze:
        return "formTrophyCopper.png";
    // Leaves the switch for the null below, so callers must test the result before using it as a
    // name.
    case TrophyRanks::Trophy::None:
        break;
    }
    return nullptr;
}

} // namespace LeaderboardNodes
