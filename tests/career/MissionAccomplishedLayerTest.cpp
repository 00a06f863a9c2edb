// The mission-accomplished screen: when rewards, the promotion and its steps happen, what a new
// rank announces and stores, the buttons and the back key in each state, and a store that holds
// each reward with its flag at every moment.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CareerScreenFixture.h"
#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "career/MissionAccomplishedLayer.h"
#include "career/MissionAccomplishedLayerDelegate.h"
#include "career/MissionRow.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "rewards/UnlockNode.h"

namespace {

struct CountingDelegate : MissionAccomplishedLayerDelegate {
    int finished = 0;
    void didFinishMissionAccomplished() override { ++finished; }
};

class MissionAccomplishedLayerTest : public CareerScreenTest {
protected:
    MissionAccomplishedLayer* open() {
        MissionAccomplishedLayer* layer = MissionAccomplishedLayer::create();
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        scene()->addChild(layer, 5);
        layer->setDelegate(&delegate);
        step();
        return layer;
    }
    static std::vector<UnlockNode*> popUps(const engine::Node* layer) {
        std::vector<UnlockNode*> found;
        for (engine::Node* child : layer->getChildren())
            if (auto* node = dynamic_cast<UnlockNode*>(child)) found.push_back(node);
        return found;
    }
    // Taps through every pop-up, each on its button, and records what each showed.
    struct Shown {
        std::string image, text;
        bool backdrop = false;
    };
    std::vector<Shown> tapThroughPopUps(MissionAccomplishedLayer* layer) {
        std::vector<Shown> shown;
        for (int guard = 0; guard < 40; ++guard) {
            std::vector<UnlockNode*> now = popUps(layer);
            if (now.empty()) break;
            EXPECT_EQ(now.size(), 1u);
            UnlockNode* node = now.front();
            const engine::SpriteFrame* frame = node->getImage()->getSpriteFrame();
            Shown one;
            one.image = frame ? frame->getName() : "";
            one.text = node->getTextLabel()->getString();
            one.backdrop = node->getBackdrop()->isVisible();
            shown.push_back(one);
            EXPECT_NE(layer->getChildByTag(MissionAccomplishedLayer::kBackdropTag), nullptr);
            tapOn(node->getButton());
        }
        return shown;
    }

    CountingDelegate delegate;
};

// A timeline case: the rank held, how many of its missions are accomplished and rewarded, and
// when each event comes after the get-it tap (seconds).
struct TimelineCase {
    const char* name;
    int rank;
    int accomplished, rewarded;
    double until;
    std::map<std::string, std::vector<double>> events;
};

class TimelineTest : public MissionAccomplishedLayerTest,
                     public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(TimelineTest, EventsComeAtTheirMoments) {
    const TimelineCase& c = GetParam();
    reachRank(c.rank);
    setUpMissions(c.accomplished, c.rewarded);
    const int newItems = GameManager::getInstance()->_newItems;
    MissionAccomplishedLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    advance(1.0); // the slide-in
    clearSounds();

    std::map<std::string, std::vector<double>> seen;
    const double t0 = engine::Director::getInstance()->getTotalTime();
    layer->didTapGetItItem();
    bool nextShown = false, backdropSeen = false;
    const MilitarRange* held = MilitarRange::getCurrentRange();
    int items = newItems;
    auto now = [t0] { return engine::Director::getInstance()->getTotalTime() - t0; };
    for (;;) {
        if (!nextShown && layer->getNextButton()->isVisible()) {
            nextShown = true;
            seen["next"].push_back(now());
        }
        if (MilitarRange::getCurrentRange() != held) {
            held = MilitarRange::getCurrentRange();
            seen["promoted"].push_back(now());
        }
        if (GameManager::getInstance()->_newItems != items) {
            items = GameManager::getInstance()->_newItems;
            seen["unlocks"].push_back(now());
        }
        backdropSeen = backdropSeen || layer->getChildByTag(MissionAccomplishedLayer::kBackdropTag);
        if (now() >= c.until) break;
        step();
    }
    for (const char* sound : {"buttonBuy", "bulletTime", "slam", "levelUp", "rocketLauncherHit", "bonus"})
        for (double t : playsOf(sound))
            seen[sound].push_back(t - t0);

    for (const auto& [name, times] : c.events) {
        ASSERT_EQ(seen[name].size(), times.size()) << name;
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(seen[name][i], times[i], 0.05) << name << " #" << i;
    }
    for (const auto& [name, times] : seen)
        EXPECT_TRUE(c.events.count(name)) << "unexpected " << name << " at " << times.front();
    const bool unlocks = c.events.count("unlocks") > 0;
    EXPECT_EQ(backdropSeen, unlocks || c.events.count("bonus") > 0);
    if (!unlocks) {
        EXPECT_EQ(GameManager::getInstance()->_newItems, newItems);
    }
}

// With every reward paid: the promotion 1 s after the tap, its impact and level-up half a second
// later, the coins a second after that; then `more`.
std::map<std::string, std::vector<double>>
promotedAfterOneSecond(const std::map<std::string, std::vector<double>>& more = {}) {
    std::map<std::string, std::vector<double>> events = {{"promoted", {1.0}},
                                                         {"bulletTime", {1.0}},
                                                         {"slam", {1.5}},
                                                         {"levelUp", {1.5}},
                                                         {"buttonBuy", {2.5}}};
    events.insert(more.begin(), more.end());
    return events;
}

INSTANTIATE_TEST_SUITE_P(
    MissionAccomplished, TimelineTest,
    ::testing::Values(
        // Rewards 0.5 s apart in row order; next at once; no promotion.
        TimelineCase{"TwoAccomplishedTwoOpen", 1, 2, 0, 3.0, {{"next", {0.0}}, {"buttonBuy", {0.5, 1.0}}}},
        // The reward, the promotion 1 s later, the impact, the coins, the four rows, the unlock
        // computation and the first pop-up (with its two sounds).
        TimelineCase{"FourAccomplishedOneUnrewarded",
                     1,
                     4,
                     3,
                     6.6,
                     {{"buttonBuy", {0.5, 3.0}},
                      {"promoted", {1.5}},
                      {"bulletTime", {1.5}},
                      {"slam", {2.0, 6.5}},
                      {"levelUp", {2.0}},
                      {"rocketLauncherHit", {4.25, 4.5, 4.75, 5.0}},
                      {"unlocks", {6.0}},
                      {"bonus", {6.5}}}},
        TimelineCase{"AllRewardedPromoteAfterOneSecond", 1, 4, 4, 3.0, promotedAfterOneSecond()},
        // Rank 23 brings nothing: no backdrop, no count, next 0.5 s after the computation.
        TimelineCase{
            "NothingUnlocked", 22, 4, 4, 6.5,
            promotedAfterOneSecond({{"rocketLauncherHit", {3.75, 4.0, 4.25, 4.5}}, {"next", {6.0}}})},
        // The last rank has no missions: the rows stay as they are.
        TimelineCase{"FromRank40RowsKept", 40, 4, 4, 6.5, promotedAfterOneSecond({{"next", {6.0}}})}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

TEST_F(MissionAccomplishedLayerTest, ThePromotionPaysTheRankAndShowsTheNewOne) {
    reachRank(22);
    setUpMissions(4, 4);
    GameManager* profile = GameManager::getInstance();
    profile->_gamesPlayedInRange = 7;
    const int coins = profile->_money, specialCoins = profile->_specialCoins;
    const MilitarRange* completed = MilitarRange::getCurrentRange();
    const int rc = completed->rewardCoins, rs = completed->rewardSpecialCoins;
    MissionAccomplishedLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    auto* name = static_cast<engine::Label*>(layer->getRankContainer()->getChildByTag(4));
    EXPECT_EQ(name->getString(), completed->name);
    backKey(); // get-it
    advance(2.0);
    EXPECT_EQ(profile->_money, coins + rc);
    EXPECT_EQ(profile->_specialCoins, specialCoins + rs);
    EXPECT_EQ(profile->_gamesPlayedInRange, 0);
    const MilitarRange* next = MilitarRange::getCurrentRange();
    EXPECT_EQ(next->level, 23);
    EXPECT_EQ(name->getString(), next->name);
    auto* image = dynamic_cast<engine::Sprite*>(layer->getRankContainer()->getChildByTag(3));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSpriteFrame()->getName(), next->imageName);
    advance(3.0);
    const std::vector<Mission*> missions = Mission::getMissions(next->type);
    for (size_t i = 0; i < layer->getRows().size(); ++i)
        EXPECT_EQ(layer->getRows()[i]->getMission(), missions[i]);

    // Stored: a restart finds the new rank and the paid balance.
    restart();
    EXPECT_EQ(MilitarRange::getCurrentRange()->level, 23);
    EXPECT_EQ(GameManager::getInstance()->_money, coins + rc);
}

struct UnlockCase {
    const char* name;
    int rank; // promoted from this rank to the next
    std::function<void(CareerScreenTest&)> prepare;
    std::vector<std::string> queued; // the items' keys in announcement order
    std::vector<std::string> modes;  // the mode pop-ups' frames after them
    std::function<void()> check;     // what is stored, before and after a restart
};

class UnlockTest : public MissionAccomplishedLayerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, TheNewRankAnnouncesWhatItUnlocksAndStoresIt) {
    const UnlockCase& c = GetParam();
    if (c.prepare) c.prepare(*this);
    reachRank(c.rank);
    setUpMissions(4, 4);
    MissionAccomplishedLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const int newItems = GameManager::getInstance()->_newItems;
    layer->didTapGetItItem();
    advance(5.6); // the computation (at 5.5 s) is done; the first pop-up comes 0.5 s later
    std::vector<std::string> keys;
    for (const ItemConfig* item : layer->getUnlockQueue())
        keys.push_back(item->key);
    EXPECT_EQ(keys, c.queued);
    for (const ItemConfig* item : layer->getUnlockQueue())
        EXPECT_TRUE(item->isNew()) << item->key;
    EXPECT_EQ(GameManager::getInstance()->_newItems, newItems + static_cast<int>(c.queued.size()));

    advance(0.5);
    const std::vector<Shown> shown = tapThroughPopUps(layer);
    ASSERT_EQ(shown.size(), c.queued.size() + c.modes.size());
    for (size_t i = 0; i < c.modes.size(); ++i) {
        const Shown& mode = shown[c.queued.size() + i];
        EXPECT_EQ(mode.image, c.modes[i]);
        EXPECT_FALSE(mode.backdrop);
    }
    EXPECT_EQ(layer->getChildByTag(MissionAccomplishedLayer::kBackdropTag), nullptr);
    EXPECT_TRUE(layer->getNextButton()->isVisible());
    if (c.check) c.check();
    restart();
    if (c.check) c.check();
}

// An unlocked price of nothing for one item of a parameter table.
void makeFree(CareerScreenTest& test, const char* table, const char* key) {
    engine::ValueMap parameters = test.gameParametersForTest();
    engine::ValueMap items = parameters[table].asValueMap();
    engine::ValueMap item = items[key].asValueMap();
    item["unlocked"] =
        engine::Value(engine::ValueMap{{"coins", engine::Value(0)}, {"gems", engine::Value(0)}});
    items[key] = engine::Value(item);
    parameters[table] = engine::Value(items);
    test.useParametersForTest(parameters);
}

INSTANTIATE_TEST_SUITE_P(
    MissionAccomplished, UnlockTest,
    ::testing::Values(
        // The new avatar, the one weapon it brings that no usable avatar carries, the gadget.
        UnlockCase{"Rank2",
                   1,
                   nullptr,
                   {"AvatarRous", "WeaponHommingMissile", "GadgetAccelerator"},
                   {},
                   [] {
                       EXPECT_TRUE(AvatarConfig::getAvatar(AvatarType::Rous)->isNew());
                       EXPECT_FALSE(AvatarConfig::getAvatar(AvatarType::Rous)->isPurchased());
                   }},
        // An owned avatar carries the homing missile already: only the avatar is announced.
        UnlockCase{
            "Rank2WeaponCarriedAlready",
            1,
            [](CareerScreenTest&) { AvatarConfig::getAvatar(AvatarType::Arnold)->setIsPurchased(true); },
            {"AvatarRous", "GadgetAccelerator"},
            {},
            nullptr},
        // A free item becomes owned and says so.
        UnlockCase{"Rank2FreeAvatar",
                   1,
                   [](CareerScreenTest& t) { makeFree(t, "Avatars", "AvatarRous"); },
                   {"AvatarRous", "WeaponHommingMissile", "GadgetAccelerator"},
                   {},
                   [] { EXPECT_TRUE(AvatarConfig::getAvatar(AvatarType::Rous)->isPurchased()); }},
        // The vehicle, then the two-player mode with its stored notice.
        UnlockCase{"Rank3",
                   2,
                   nullptr,
                   {"VehicleShark"},
                   {"formMultiplayer.png"},
                   [] {
                       EXPECT_TRUE(GameManager::getInstance()->_notificationMultiplayer);
                       EXPECT_FALSE(GameManager::getInstance()->_notificationEliteMode);
                   }},
        // The vehicle, then the elite mode.
        UnlockCase{"Rank10",
                   9,
                   nullptr,
                   {"VehiclePolice"},
                   {"formCrazyMode.png"},
                   [] { EXPECT_TRUE(GameManager::getInstance()->_notificationEliteMode); }}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

TEST_F(MissionAccomplishedLayerTest, ClosingBeforeARewardLeavesItWaiting) {
    const std::vector<Mission*> missions = setUpMissions(2, 0);
    const int coins = GameManager::getInstance()->_money;
    MissionAccomplishedLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    engine::RefPtr<MissionAccomplishedLayer> hold(layer);
    backKey(); // get-it: the next button shows at once
    EXPECT_TRUE(layer->getNextButton()->isVisible());
    advance(0.2);
    backKey(); // next, before the first reward
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(layer->getParent(), nullptr);
    advance(2.0);
    EXPECT_FALSE(missions[0]->isRewarded());
    EXPECT_FALSE(missions[1]->isRewarded());
    EXPECT_EQ(GameManager::getInstance()->_money, coins);
    backKey(); // nothing left to take it
    EXPECT_EQ(delegate.finished, 1);

    // The next screen finds the reward still waiting and pays it.
    MissionAccomplishedLayer* again = open();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->getRows().size(), 4u);
    EXPECT_NE(again->getRows()[0]->getIcon()->getChildByTag(MissionRow::kPulseTag), nullptr);
    again->didTapGetItItem();
    advance(1.1);
    EXPECT_TRUE(missions[0]->isRewarded());
    EXPECT_TRUE(missions[1]->isRewarded());
    EXPECT_EQ(GameManager::getInstance()->_money,
              coins + missions[0]->rewardCoins + missions[1]->rewardCoins);
    EXPECT_EQ(again->getRows()[0]->getIcon()->getChildByTag(MissionRow::kPulseTag), nullptr);
}

TEST_F(MissionAccomplishedLayerTest, TapsAndTheBackKeyOutOfTurnChangeNothing) {
    setUpMissions(4, 3);
    MissionAccomplishedLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const int coins = GameManager::getInstance()->_money;
    const int reward = Mission::getMissions(MilitarRange::getCurrentRange()->type)[3]->rewardCoins;
    layer->didTapGetItItem();
    layer->didTapGetItItem(); // a second tap pays nothing more
    advance(1.0);
    EXPECT_EQ(GameManager::getInstance()->_money, coins + reward);
    // The promotion and the announcements: neither button shows, the back key does nothing.
    for (double t : {1.0, 2.0, 2.0, 1.7}) {
        advance(t);
        EXPECT_FALSE(layer->getGetItButton()->isVisible());
        EXPECT_FALSE(layer->getNextButton()->isVisible());
        backKey();
        EXPECT_EQ(delegate.finished, 0);
        EXPECT_NE(layer->getParent(), nullptr);
    }
    ASSERT_EQ(popUps(layer).size(), 1u); // the first pop-up is up
    backKey();
    EXPECT_EQ(popUps(layer).size(), 1u);
    tapThroughPopUps(layer);
    backKey();
    EXPECT_EQ(delegate.finished, 1);
}

const char* const kLayoutWithoutTags = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>root</key>"
                                       "<dict><key>children</key><array/></dict></dict></plist>";

TEST_F(MissionAccomplishedLayerTest, ALayoutMissingOrIncompleteStillClosesAndTellsTheDelegate) {
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "without tags");
        auto* files = engine::FileUtils::getInstance();
        if (missing) {
            std::vector<std::string> paths;
            for (const std::string& path : files->getSearchPaths())
                if (path.find("ccbi") == std::string::npos) paths.push_back(path);
            files->setSearchPaths(paths);
        } else {
            writeFile("untagged/MissionAccomplished.ccbi", kLayoutWithoutTags);
            searchFirstIn(tempDir() + "/untagged");
        }
        files->purgeLookupCache();
        setUpMissions(4, 0);
        delegate.finished = 0;
        const char* line =
            missing ? "can not find MissionAccomplished.ccbi" : "MissionAccomplished.ccbi lacks";
        MissionAccomplishedLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        engine::RefPtr<MissionAccomplishedLayer> hold(layer); // looked at after it leaves
        EXPECT_EQ(countLogLines(line), 1);
        EXPECT_FALSE(layer->getGetItButton()->isVisible());
        EXPECT_TRUE(layer->getNextButton()->isVisible());
        backKey();
        EXPECT_EQ(delegate.finished, 1);
        EXPECT_EQ(layer->getParent(), nullptr);
    }
}

TEST_F(MissionAccomplishedLayerTest, APopUpThatCannotBeMadeEndsTheAnnouncements) {
    // An unlock layout without its tags: no pop-up can be made.
    writeFile("broken/Unlock.ccbi", kLayoutWithoutTags);
    searchFirstIn(tempDir() + "/broken");
    reachRank(2); // rank 3: a vehicle and the two-player mode
    setUpMissions(4, 4);
    MissionAccomplishedLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    layer->didTapGetItItem();
    advance(6.1);
    EXPECT_TRUE(popUps(layer).empty());
    EXPECT_TRUE(layer->getUnlockQueue().empty());
    EXPECT_EQ(layer->getChildByTag(MissionAccomplishedLayer::kBackdropTag), nullptr);
    EXPECT_TRUE(layer->getNextButton()->isVisible());
    EXPECT_TRUE(logContains("UnlockNode"));
    backKey();
    EXPECT_EQ(delegate.finished, 1);
}

// Each reward reaches the file with its flag: read back at every frame, the file and the copy the
// store falls back to hold both or neither, so an app stopped at any moment neither pays twice
// nor loses a payment.
TEST_F(MissionAccomplishedLayerTest, TheFileHoldsEachRewardWithItsFlagAtEveryFrame) {
    const std::vector<Mission*> missions = setUpMissions(4, 2);
    MilitarRange* rank = MilitarRange::getCurrentRange();
    GameManager* profile = GameManager::getInstance();
    profile->_gamesPlayedInRange = 5;
    profile->save();
    // Each its own replacement: the set-up durable, then a write that sets it beside as the
    // fallback copy.
    engine::SettingsStore::getInstance()->flush();
    SDCloudUserDefaults::setIntegerForKey(1, "testMark"); // the fallback copy is the set-up too
    engine::SettingsStore::getInstance()->waitForWrites();
    const int coins = profile->_money, gems = profile->_specialCoins;
    MissionAccomplishedLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    layer->didTapGetItItem();
    const std::string path = engine::SettingsStore::getInstance()->getPath();
    std::vector<std::string> seen;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        step();
        for (const std::string& copy : {path, path + ".bak"}) {
            const engine::ValueMap file = engine::FileUtils::getInstance()->readValueMap(copy);
            if (file.empty()) continue; // no fallback copy yet
            auto flag = [&](const std::string& key) { return engine::valueForKey(file, key).asBool(); };
            auto number = [&](const char* key) { return engine::valueForKey(file, key).asInt(); };
            const bool paid2 = flag(missions[2]->rewardedKey), paid3 = flag(missions[3]->rewardedKey);
            const bool promoted = flag(rankKey(rank->level));
            const int expectCoins = coins + (paid2 ? missions[2]->rewardCoins : 0) +
                                    (paid3 ? missions[3]->rewardCoins : 0) +
                                    (promoted ? rank->rewardCoins : 0);
            const int expectGems = gems + (paid2 ? missions[2]->rewardSpecialCoins : 0) +
                                   (paid3 ? missions[3]->rewardSpecialCoins : 0) +
                                   (promoted ? rank->rewardSpecialCoins : 0);
            ASSERT_EQ(number("gameManagerMoney"), expectCoins) << copy << " at frame " << frame;
            ASSERT_EQ(number("gameManagerSpecialCoins"), expectGems) << copy << " at frame " << frame;
            ASSERT_EQ(number("gameManagerGamesPlayedInRange"), promoted ? 0 : 5)
                << copy << " at frame " << frame;
            if (copy != path) continue;
            const std::string state =
                std::to_string(paid2) + std::to_string(paid3) + std::to_string(promoted);
            if (seen.empty() || seen.back() != state) seen.push_back(state);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"000", "100", "110", "111"}));

    // The unlocks: the marks and the count arrive together too.
    const engine::ValueMap file = storedFile();
    EXPECT_TRUE(engine::valueForKey(file, "AvatarRousIsNew").asBool());
    EXPECT_EQ(engine::valueForKey(file, "gameManagerNewItems").asInt(), 3);
}

} // namespace
