/*
 * Shows the country ranking and moves between three states: waiting, list and message. configure
 * prepares the layout once, subscribes to the events and schedules the first refresh. From then on
 * refreshLeaderboard shows the spinner and asks for data, and the manager's events lead back
 * through didLogin or didRefreshLeaderboard to populateLeaderboard, which rebuilds the rows. A
 * timer reset starts the same cycle again.
 */
#include "online/LeaderboardCountryForm.h"

#include <new>
#include <vector>

#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/ScrollLayer.h"
#include "core/ui/Spinner.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardCountryRow.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardNodes.h"
#include "online/LeaderboardTimerNode.h"

using LeaderboardNodes::setText;

// The layout has to be read before configure runs, because configure finds the title, the
// background and the list placeholder by their tags.
LeaderboardCountryForm* LeaderboardCountryForm::create(const std::string& screenName, float width) {
    return engine::createRef(new (std::nothrow) LeaderboardCountryForm(), [&](LeaderboardCountryForm* form) {
        if (!form->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, form))
            return false;
        form->configure(screenName, width);
        return true;
    });
}

// The listeners' lambdas hold this, so none may stay registered after the board is gone.
LeaderboardCountryForm::~LeaderboardCountryForm() {
    engine::Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
}

// A width of 0 or less keeps the layout's own width. The steps depend on their order: the widening
// moves the layout's children, the list then takes the place of its placeholder, and showSpinner
// hides the finished list.
void LeaderboardCountryForm::configure(const std::string& /*screenName*/, float width) {
    _widening = 1.0f;
    const engine::Size size = getContentSize();
    if (width <= 0.0f) width = size.width;
    setText(this, kTitleTag, LocalizedString("LEADERBOARD_COUNTRY_TITLE"));
    setText(this, kNoScoreLabelTag, LocalizedString("LEADERBOARD_COUNTRY_NO_SCORE"));

    // Guards the division; without a layout width the factor stays 1. For a layout 400 wide and a
    // width of 500 the factor is 1.25: a child at x 200 moves to 250, and the background is also
    // stretched by 1.25.
    if (size.width > 0.0f) {
        _widening = width / size.width;
        setContentSize(engine::Size(width, size.height));
        if (engine::Node* background = getChildByTag(kBackgroundTag))
            background->setScaleX(background->getScaleX() * _widening);
        for (engine::Node* child : getChildren())
            child->setPositionX(child->getPositionX() * _widening);
    }
    if (Spinner* spinner = Spinner::create()) {
        spinner->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        addChild(spinner, kSpinnerZ, kSpinnerTag);
    }
    buildList();
    showSpinner();

    LeaderboardNodes::listen(this, LeaderboardManager::LeaderboardManagerDidLogin, [this] { didLogin(); });
    LeaderboardNodes::listen(this, LeaderboardManager::LeaderboardManagerDidRefreshLeaderboard,
                             [this] { didRefreshLeaderboard(); });
    LeaderboardNodes::listen(this, LeaderboardTimerNode::LeaderboardTimerNodeDidResetTimer,
                             [this] { didResetTimer(); });
    runAction(engine::Sequence::create(engine::DelayTime::create(kFirstRefreshDelay),
                                       engine::CallFunc::create([this] { refreshLeaderboard(); })));
}

// The sample row is made only to measure its height and is not added to the board. A row 40 high
// with a widening of 1.25 gives a distance of 50. Without a placeholder no list is made, and
// populateLeaderboard later stops at its null check.
void LeaderboardCountryForm::buildList() {
    const engine::Node* placeholder = getChildByTag(kScrollLayerTag);
    if (!placeholder) return;
    float rowHeight = 0.0f;
    if (LeaderboardCountryRow* sample = LeaderboardCountryRow::create(LeaderboardCountry{"", 0, 0, 0, 0}))
        rowHeight = sample->getContentSize().height;
    // The list keeps the placeholder's size; only the rows' distance follows the widening.
    LeaderboardNodes::replaceWithList(this, kScrollLayerTag, placeholder->getContentSize().width,
                                      rowHeight * _widening);
}

void LeaderboardCountryForm::showSpinner() {
    if (Spinner* spinner = getSpinner()) spinner->setVisible(true);
    for (int tag : {kScrollLayerTag, kNoScoreLabelTag})
        if (engine::Node* node = getChildByTag(tag)) node->setVisible(false);
}

// The spinner comes first, so that an event posted from inside askForData finds the waiting state
// already set and can replace it.
void LeaderboardCountryForm::refreshLeaderboard() {
    showSpinner();
    LeaderboardNodes::askForData();
}

// The event does not by itself mean success, so the manager's state is asked. When logged in, the
// refresh brings the spinner straight back until the data arrives.
void LeaderboardCountryForm::didLogin() {
    if (Spinner* spinner = getSpinner()) spinner->setVisible(false);
    if (LeaderboardManager::getInstance()->isLogged()) refreshLeaderboard();
}

void LeaderboardCountryForm::didRefreshLeaderboard() {
    if (Spinner* spinner = getSpinner()) spinner->setVisible(false);
    populateLeaderboard();
}

void LeaderboardCountryForm::populateLeaderboard() {
    LeaderboardManager* manager = LeaderboardManager::getInstance();
    engine::Label* message = getNoScoreLabel();
    // Without data only the message appears; the rows are left as they were.
    if (!manager->hasData()) {
        if (message) {
            message->setString(LocalizedString("LEADERBOARD_PLAYER_CANT_CONNECT"));
            message->setVisible(true);
        }
        return;
    }
    ScrollLayer* list = getScrollLayer();
    if (!list) return;
    // The rows are rebuilt from scratch, as a second refresh would otherwise append the countries
    // again.
    list->removeAllChildren(true);
    list->setVisible(true);
    const std::vector<LeaderboardCountry> countries = manager->countries();
    for (const LeaderboardCountry& country : countries)
        if (LeaderboardCountryRow* row = LeaderboardCountryRow::create(country)) list->addChildInScroll(row);
    // Data can be present and still name no country; the list is then visible but empty, with the
    // message shown.
    if (countries.empty() && message) {
        message->setString(LocalizedString("LEADERBOARD_COUNTRY_NO_SCORE"));
        message->setVisible(true);
    }
}

engine::Sprite* LeaderboardCountryForm::getBackground() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kBackgroundTag));
}
engine::Label* LeaderboardCountryForm::getTitle() const {
    return LeaderboardNodes::labelOf(this, kTitleTag);
}
ScrollLayer* LeaderboardCountryForm::getScrollLayer() const {
    return dynamic_cast<ScrollLayer*>(getChildByTag(kScrollLayerTag));
}
engine::Label* LeaderboardCountryForm::getNoScoreLabel() const {
    return LeaderboardNodes::labelOf(this, kNoScoreLabelTag);
}
Spinner* LeaderboardCountryForm::getSpinner() const {
    return dynamic_cast<Spinner*>(getChildByTag(kSpinnerTag));
}
