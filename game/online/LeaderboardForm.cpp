/*
 * Shows the player ranking: the top player in a fixed row, the players around one's own rank in a
 * scrolling list, and the rank ranges of the trophies. configure turns the layout into the working
 * board in a fixed order, then subscribes to the events and schedules the first refresh. Each
 * refresh hides the results behind the spinner and asks for data; the manager's events come back
 * through didLogin or didRefreshLeaderboard, and populateLeaderboard decides what becomes visible
 * again. The nodes are found by tag each time, so a replacement has to carry the tag of its
 * placeholder.
 */
#include "online/LeaderboardForm.h"

#include <new>
#include <vector>

#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/ScrollLayer.h"
#include "core/ui/Spinner.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardNodes.h"
#include "online/LeaderboardRow.h"
#include "online/LeaderboardTimerNode.h"

using LeaderboardNodes::setText;

namespace {
// The order matters: placeFixedRows uses the index here as the index into _rowPositions too.
constexpr int kFixedRowTags[] = {LeaderboardForm::kRowTopTag, LeaderboardForm::kRowFirstTag,
                                 LeaderboardForm::kRowSecondTag, LeaderboardForm::kRowThirdTag};
} // namespace

LeaderboardForm* LeaderboardForm::create(const std::string& screenName, float width) {
    return engine::createRef(new (std::nothrow) LeaderboardForm(), [&](LeaderboardForm* form) {
        if (!form->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, form))
            return false;
        form->configure(screenName, width);
        return true;
    });
}

// Drops the listeners whose lambdas hold this, so that no later event reaches a destroyed board.
LeaderboardForm::~LeaderboardForm() {
    engine::Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
}

void LeaderboardForm::configure(const std::string& /*screenName*/, float width) {
    if (width <= 0.0f) width = getContentSize().width;
    setText(this, kTitleTag, LocalizedString("LEADERBOARD_PLAYER_TITLE"));
    setText(this, kNoScoreLabelTag, LocalizedString("LEADERBOARD_PLAYER_NO_SCORE"));
    setText(this, kTopScoreCaptionTag, LocalizedString("LEADERBOARD_TOP_SCORE"));

    // Each range starts one after the end of the one before. With ranks 10, 50 and 100 the labels
    // read "1 - 10", "11 - 50" and "51 - 100".
    const TrophyRanks ranks = LeaderboardManager::getInstance()->getTrophyRanks();
    setText(this, kGoldRangeTag, "1 - " + NumberFormat::formatInteger(ranks.goldRank));
    setText(this, kSilverRangeTag,
            NumberFormat::formatInteger(ranks.goldRank + 1) + " - " +
                NumberFormat::formatInteger(ranks.silverRank));
    setText(this, kBronzeRangeTag,
            NumberFormat::formatInteger(ranks.silverRank + 1) + " - " +
                NumberFormat::formatInteger(ranks.bronzeRank));

    if (engine::Node* menu = getChildByTag(kMenuTag)) menu->setLocalZOrder(1);
    const float layoutWidth = getContentSize().width;
    // Has to be worked out before widen, which overwrites the content size; afterwards the
    // quotient would be 1 and the list would keep its narrow width. A layout without a width
    // counts as unwidened.
    const float r = layoutWidth > 0.0f ? width / layoutWidth : 1.0f;
    widen(width);
    if (engine::MenuItem* refresh = getRefreshButton()) {
        refresh->setCallback([this](engine::Ref*) { didTapRefreshItem(); });
        if (auto* button = dynamic_cast<engine::MenuItemSprite*>(refresh))
            if (auto* pressed = dynamic_cast<engine::Sprite*>(button->getSelectedImage()))
                pressed->setBlendFunc(engine::kAdditive);
    }

    if (Spinner* spinner = Spinner::create()) {
        spinner->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        addChild(spinner, kSpinnerZ, kSpinnerTag);
    }
    // The list comes first because the fixed rows take its width. showSpinner follows both, so
    // that it hides the new rows and list and not the placeholders they replace.
    placeFixedRows(buildList(r));
    listen();
    showSpinner();
    runAction(engine::Sequence::create(engine::DelayTime::create(kFirstRefreshDelay),
                                       engine::CallFunc::create([this] { refreshLeaderboard(); })));
}

// Runs before the spinner, list and rows are added, so it moves only what the layout holds. From
// 400 to 500 the factor is 1.25: a child at x 80 moves to 100. The background is moved like the
// others and stretched as well.
void LeaderboardForm::widen(float width) {
    const engine::Size size = getContentSize();
    if (size.width <= 0.0f) return;
    const float r = width / size.width;
    setContentSize(engine::Size(width, size.height));
    if (engine::Node* background = getChildByTag(kBackgroundTag))
        background->setScaleX(background->getScaleX() * r);
    for (engine::Node* child : getChildren())
        child->setPositionX(child->getPositionX() * r);
}

// Returns the list's width for the fixed rows, or 0 when there is no placeholder. A placeholder
// 300 wide with a factor of 1.25 gives 375. The sample row only supplies the height, which, unlike
// on the country board, does not grow with the factor.
float LeaderboardForm::buildList(float r) {
    const engine::Node* placeholder = getChildByTag(kScrollLayerTag);
    if (!placeholder) return 0.0f;
    float rowHeight = 0.0f;
    if (LeaderboardRow* sample = LeaderboardRow::create(0.0f)) rowHeight = sample->getContentSize().height;
    const float listWidth = placeholder->getContentSize().width * r;
    LeaderboardNodes::replaceWithList(this, kScrollLayerTag, listWidth, rowHeight);
    return listWidth;
}

void LeaderboardForm::placeFixedRows(float rowWidth) {
    for (size_t i = 0; i < 4; ++i) {
        const int tag = kFixedRowTags[i];
        if (engine::Node* placeholder = getChildByTag(tag)) {
            // The position is copied before removeChild, which may free the placeholder. It
            // already includes the widening.
            _rowPositions[i] = placeholder->getPosition();
            removeChild(placeholder, true);
        }
        if (LeaderboardRow* row = LeaderboardRow::create(rowWidth)) {
            row->setPosition(_rowPositions[i]);
            // The row takes over the placeholder's tag, so the getters and the visibility loops
            // find it under the same number.
            addChild(row, kRowZ, tag);
        }
    }
}

void LeaderboardForm::listen() {
    LeaderboardNodes::listen(this, LeaderboardManager::LeaderboardManagerDidLogin, [this] { didLogin(); });
    LeaderboardNodes::listen(this, LeaderboardManager::LeaderboardManagerDidRefreshLeaderboard,
                             [this] { didRefreshLeaderboard(); });
    LeaderboardNodes::listen(this, LeaderboardTimerNode::LeaderboardTimerNodeDidResetTimer,
                             [this] { didResetTimer(); });
}

// Waiting is shown before the request, so that an event posted from within askForData is not
// covered by the spinner afterwards.
void LeaderboardForm::refreshLeaderboard() {
    showSpinner();
    LeaderboardNodes::askForData();
}

// A login event can also follow a failed attempt, hence the question to the manager. After a
// success the spinner returns at once with the refresh.
void LeaderboardForm::didLogin() {
    if (Spinner* spinner = getSpinner()) spinner->setVisible(false);
    if (LeaderboardManager::getInstance()->isLogged()) refreshLeaderboard();
}

void LeaderboardForm::didRefreshLeaderboard() {
    if (Spinner* spinner = getSpinner()) spinner->setVisible(false);
    populateLeaderboard();
}

// Hides the results but leaves the title, the menu and the top score caption, so the board keeps
// its frame while waiting.
void LeaderboardForm::showSpinner() {
    if (Spinner* spinner = getSpinner()) spinner->setVisible(true);
    for (int tag : {kRowTopTag, kRowFirstTag, kRowSecondTag, kRowThirdTag, kScrollLayerTag, kNoScoreLabelTag,
                    kGoldRangeTag, kSilverRangeTag, kBronzeRangeTag})
        if (engine::Node* node = getChildByTag(tag)) node->setVisible(false);
}

// Starts by hiding the rows and the message, so that nothing from the last refresh survives in a
// case that does not show it again. Three outcomes follow: no data gives the connection message,
// data without an own score gives the ranges, the top player and the no-score message, and an own
// score fills the list.
void LeaderboardForm::populateLeaderboard() {
    for (int tag : {kRowTopTag, kRowFirstTag, kRowSecondTag, kRowThirdTag, kNoScoreLabelTag})
        if (engine::Node* node = getChildByTag(tag)) node->setVisible(false);
    engine::Label* message = getNoScoreLabel();
    LeaderboardManager* manager = LeaderboardManager::getInstance();
    if (!manager->hasData()) {
        if (message) {
            message->setString(LocalizedString("LEADERBOARD_PLAYER_CANT_CONNECT"));
            message->setVisible(true);
        }
        return;
    }
    for (int tag : {kGoldRangeTag, kSilverRangeTag, kBronzeRangeTag})
        if (engine::Node* node = getChildByTag(tag)) node->setVisible(true);
    const LeaderboardPlayer me = manager->myPlayer();
    const LeaderboardPlayer top = manager->topPlayer();
    const std::vector<LeaderboardPlayer> around = manager->aroundPlayers();

    // A top score below 1 means there is no one to show, and the row stays hidden.
    if (LeaderboardRow* row = getRowTop(); row && top.score >= 1) {
        row->setVisible(true);
        row->setPlayer(top);
    }
    ScrollLayer* list = getScrollLayer();
    if (!list) return;
    // Emptied before the score check, so that a player without a score does not see rows from an
    // earlier refresh.
    list->removeAllChildren(true);
    list->setVisible(true);
    if (me.score < 1) {
        if (message) {
            message->setString(LocalizedString("LEADERBOARD_PLAYER_NO_SCORE"));
            message->setVisible(true);
        }
        return;
    }
    const float rowWidth = list->getScrollSize().width;
    // Stays 0 when the own ident is not among the players, and the scroll then works from the
    // first row.
    int ownIndex = 0;
    for (size_t i = 0; i < around.size(); ++i) {
        if (LeaderboardRow* row = LeaderboardRow::create(around[i], rowWidth)) list->addChildInScroll(row);
        if (around[i].ident == me.ident) ownIndex = static_cast<int>(i);
    }
    // With no entries the test is 0 < 0, so an empty list is not scrolled. With 7 rows and the own
    // one at index 3 it passes, and the target is 3 plus kScrollBelowOwnIndex.
    if (static_cast<size_t>(ownIndex) < list->getNumberOfEntries())
        list->runScrollToIndex(ownIndex + kScrollBelowOwnIndex, true);
}

engine::Sprite* LeaderboardForm::getBackground() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kBackgroundTag));
}
engine::Label* LeaderboardForm::getTitle() const {
    return LeaderboardNodes::labelOf(this, kTitleTag);
}
// As with the other casting getters, the result is null when the tag is absent or belongs to
// another type, such as a placeholder not yet replaced.
LeaderboardRow* LeaderboardForm::getRowTop() const {
    return dynamic_cast<LeaderboardRow*>(getChildByTag(kRowTopTag));
}
LeaderboardRow* LeaderboardForm::getRowFirst() const {
    return dynamic_cast<LeaderboardRow*>(getChildByTag(kRowFirstTag));
}
LeaderboardRow* LeaderboardForm::getRowSecond() const {
    return dynamic_cast<LeaderboardRow*>(getChildByTag(kRowSecondTag));
}
LeaderboardRow* LeaderboardForm::getRowThird() const {
    return dynamic_cast<LeaderboardRow*>(getChildByTag(kRowThirdTag));
}
engine::Menu* LeaderboardForm::getMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag));
}
// The button is a child of the menu and not of the board, so it has to be looked up through the
// menu, which may be null.
engine::MenuItem* LeaderboardForm::getRefreshButton() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kRefreshButtonTag)) : nullptr;
}
ScrollLayer* LeaderboardForm::getScrollLayer() const {
    return dynamic_cast<ScrollLayer*>(getChildByTag(kScrollLayerTag));
}
engine::Label* LeaderboardForm::getNoScoreLabel() const {
    return LeaderboardNodes::labelOf(this, kNoScoreLabelTag);
}
Spinner* LeaderboardForm::getSpinner() const {
    return dynamic_cast<Spinner*>(getChildByTag(kSpinnerTag));
}
