/*
 * Keeps a fixed table of achievements, each with a goal and a target, and unlocks them as the game
 * reports events. The first lookup builds one object per row, which reads its stored flag,
 * composes its text and, if still locked, tests its condition once without a run. Afterwards the
 * event hooks run the conditions of the ids an event can affect, comparing the profile or the
 * current run with the target; a few achievements are unlocked by their hook itself. didAccomplish
 * stores and announces an unlock. The table is shared by the process and is rebuilt after the
 * director's hook clears it.
 */
#include "rewards/Achievement.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "kinds/GadgetType.h"
#include "kinds/GameEntityType.h"
#include "kinds/WeaponType.h"
#include "online/GCManager.h"
#include "play/GameState.h"
#include "rewards/DailyReward.h"

// Custom event sent on an unlock, with the Achievement itself as the event's data; unlocks found
// while the objects are being built do not send it.
const std::string Achievement::AchievementAccomplishedNotification = "AchievementAccomplishedNotification";

namespace {

// What an achievement's condition compares. The counting goals show what is left; the run goals
// need a run state; the others read the profile, the catalogue, the ranks or the daily reward.
enum class Goal {
    // Counting goals: the measure against the target, the run's share added when a state is given.
    GamesPlayed,
    TimePlayed, // seconds; the text shows hours, rounded up
    CoinBalance,
    CoinsSpent,
    Jumps,
    Dives,
    FriendBuoys,
    Reborns,
    Distance,
    Shots,
    Kills,
    Dodges,
    PokerChips,
    PokerHands,
    MissionsAccomplished,
    // Goals on the current run.
    RunCoins,
    CoinsWhileDead,
    PerfectAim,
    SignedInRun,
    SubmarineHitRun,
    HeavyMachineGunLoads,
    NoRunCoins,
    BoxesInRun,
    SubmarinesInRun,
    TwoPlayerRun,
    SniperKill,
    // Goals on the profile, the catalogue, the ranks and the daily reward.
    TutorialDone,
    MilitaryRank,
    BestStage,
    PokerHand, // the target is the hand's kind, 1 (one pair) to 9 (royal flush)
    GadgetEquipped,
    ThirdGadgetSlot,
    OneWeaponFullyUpgraded,
    AllWeaponsFullyUpgraded,
    DailyRewardLevel,
    AllAvatars,
    AllVehicles,
    AllGadgets,
    // Unlocked by its hook, no condition.
    Direct,
};

// One achievement as data. The goal decides how target is read and which condition the object
// gets, so a new row with an existing goal needs only a new count in the assertion below and its
// id in the hook that should test it.
struct Row {
    // Part of the key the flag is stored under and of the game-services id: after a change here,
    // an unlock saved under the old number is no longer found.
    int id;
    int icon; // "achievementIconNN.png"
    const char* title;
    int points;
    const char* textKey;
    Goal goal;
    // In the unit of the goal: seconds for play time (18000 is 5 hours), coins, a count, a rank, a
    // stage, a hand kind or a gadget value; 0 where the goal does not use it.
    int target;
    const char* textArgumentKey; // a strings-file text the description is formatted with
};

// The achievements, ascending id.
constexpr Row kRows[] = {
    {10000, 1, "My first game", 5, "ACHIEVEMENT_TYPE_GAMES_ACCUMULATION", Goal::GamesPlayed, 5, nullptr},
    {10001, 2, "It looks funny", 10, "ACHIEVEMENT_TYPE_GAMES_ACCUMULATION", Goal::GamesPlayed, 25, nullptr},
    {10002, 3, "This is getting serious", 25, "ACHIEVEMENT_TYPE_GAMES_ACCUMULATION", Goal::GamesPlayed, 200,
     nullptr},
    {10003, 4, "Insanity", 50, "ACHIEVEMENT_TYPE_GAMES_ACCUMULATION", Goal::GamesPlayed, 1000, nullptr},
    {10010, 5, "Waitin' for the bus", 5, "ACHIEVEMENT_TYPE_PLAY_TIME_ACCUMULATION", Goal::TimePlayed, 3600,
     nullptr},
    {10011, 6, "Playing through the flight", 10, "ACHIEVEMENT_TYPE_PLAY_TIME_ACCUMULATION", Goal::TimePlayed,
     18000, nullptr},
    {10012, 7, "What time is it?", 25, "ACHIEVEMENT_TYPE_PLAY_TIME_ACCUMULATION", Goal::TimePlayed, 86400,
     nullptr},
    {10020, 8, "Look mom, no hands!", 5, "ACHIEVEMENT_TYPE_TUTORIAL", Goal::TutorialDone, 0, nullptr},
    {10030, 9, "A true army man", 25, "ACHIEVEMENT_TYPE_MILITARY_CAREER", Goal::MilitaryRank, 22, nullptr},
    {10040, 10, "Long travel", 10, "ACHIEVEMENT_TYPE_REACH_LEVEL_7", Goal::BestStage, 7, nullptr},
    {10050, 11, "Small change", 5, "ACHIEVEMENT_TYPE_MONEY_ACCUMULATION", Goal::CoinBalance, 1000, nullptr},
    {10051, 12, "Piggy bank", 10, "ACHIEVEMENT_TYPE_MONEY_ACCUMULATION", Goal::CoinBalance, 10000, nullptr},
    {10052, 13, "Deep pockets", 25, "ACHIEVEMENT_TYPE_MONEY_ACCUMULATION", Goal::CoinBalance, 100000,
     nullptr},
    {10053, 14, "Richie's club", 50, "ACHIEVEMENT_TYPE_MONEY_ACCUMULATION", Goal::CoinBalance, 1000000,
     nullptr},
    {10060, 15, "Gold collector", 10, "ACHIEVEMENT_TYPE_MONEY_IN_A_GAME", Goal::RunCoins, 1000, nullptr},
    {10061, 16, "Avarice", 25, "ACHIEVEMENT_TYPE_MONEY_IN_A_GAME", Goal::RunCoins, 2000, nullptr},
    {10070, 18, "I like your stuff", 5, "ACHIEVEMENT_TYPE_WASTE_MONEY", Goal::CoinsSpent, 80, nullptr},
    {10071, 19, "Gimme full power!", 10, "ACHIEVEMENT_TYPE_WASTE_MONEY", Goal::CoinsSpent, 100000, nullptr},
    {10080, 20, "Kangaroo lover", 10, "ACHIEVEMENT_TYPE_JUMP_ACCUMULATION", Goal::Jumps, 1000, nullptr},
    {10090, 21, "Scuba diving", 10, "ACHIEVEMENT_TYPE_DIVE_ACCUMULATION", Goal::Dives, 1000, nullptr},
    {10100, 22, "The friend crusher", 10, "ACHIEVEMENT_TYPE_DESTROY_BUOYS_ACCUMULATION", Goal::FriendBuoys, 2,
     nullptr},
    {10101, 23, "No mercy", 25, "ACHIEVEMENT_TYPE_DESTROY_BUOYS_ACCUMULATION", Goal::FriendBuoys, 10,
     nullptr},
    {10110, 24, "Resurrection", 5, "ACHIEVEMENT_TYPE_REBORN_ACCUMULATION", Goal::Reborns, 10, nullptr},
    {10111, 25, "Inmortal", 10, "ACHIEVEMENT_TYPE_REBORN_ACCUMULATION", Goal::Reborns, 100, nullptr},
    {10120, 26, "Long distance traveller", 10, "ACHIEVEMENT_TYPE_POINTS_ACCUMULATION", Goal::Distance,
     1000000, nullptr},
    {10121, 27, "Willy Fog", 25, "ACHIEVEMENT_TYPE_POINTS_ACCUMULATION", Goal::Distance, 10000000, nullptr},
    {10130, 28, "Fast fingers", 5, "ACHIEVEMENT_TYPE_SHOTS_ACCUMULATION", Goal::Shots, 10000, nullptr},
    {10131, 29, "Mountain bullets", 10, "ACHIEVEMENT_TYPE_SHOTS_ACCUMULATION", Goal::Shots, 100000, nullptr},
    {10132, 30, "Closing the armory", 25, "ACHIEVEMENT_TYPE_SHOTS_ACCUMULATION", Goal::Shots, 1000000,
     nullptr},
    {10140, 31, "The sniper", 10, "ACHIEVEMENT_TYPE_PERFECT_ACCURACY", Goal::PerfectAim, 0, nullptr},
    {10150, 32, "An exemplary soldier", 5, "ACHIEVEMENT_TYPE_KILLS_ACCUMULATION", Goal::Kills, 1000, nullptr},
    {10151, 33, "Winning battles", 10, "ACHIEVEMENT_TYPE_KILLS_ACCUMULATION", Goal::Kills, 10000, nullptr},
    {10152, 34, "Battousai", 25, "ACHIEVEMENT_TYPE_KILLS_ACCUMULATION", Goal::Kills, 100000, nullptr},
    {10160, 35, "In the right place", 10, "ACHIEVEMENT_TYPE_DODGES_ACCUMULATION", Goal::Dodges, 500, nullptr},
    {10161, 36, "Houdini apprentice", 25, "ACHIEVEMENT_TYPE_DODGES_ACCUMULATION", Goal::Dodges, 10000,
     nullptr},
    {10170, 37, "Maximum bet", 10, "ACHIEVEMENT_TYPE_POKER_CHIPS_ACCUMULATION", Goal::PokerChips, 100,
     nullptr},
    {10171, 38, "Viva las Vegas!", 25, "ACHIEVEMENT_TYPE_POKER_CHIPS_ACCUMULATION", Goal::PokerChips, 1000,
     nullptr},
    {10180, 39, "One pair", 5, "ACHIEVEMENT_TYPE_POKER_HAND_ONE_PAIR", Goal::PokerHand, 1, nullptr},
    {10181, 40, "Two pairs", 5, "ACHIEVEMENT_TYPE_POKER_HAND_TWO_PAIRS", Goal::PokerHand, 2, nullptr},
    {10182, 41, "Three of a kind", 10, "ACHIEVEMENT_TYPE_POKER_HAND_THREE_OF_A_KIND", Goal::PokerHand, 3,
     nullptr},
    {10183, 42, "Straight", 10, "ACHIEVEMENT_TYPE_POKER_HAND_STRAIGHT", Goal::PokerHand, 4, nullptr},
    {10184, 43, "Flush", 10, "ACHIEVEMENT_TYPE_POKER_HAND_FLUSH", Goal::PokerHand, 5, nullptr},
    {10185, 44, "Full house", 10, "ACHIEVEMENT_TYPE_POKER_HAND_FULL_HOUSE", Goal::PokerHand, 6, nullptr},
    {10186, 45, "Four of a kind", 10, "ACHIEVEMENT_TYPE_POKER_HAND_FOUR_OF_A_KIND", Goal::PokerHand, 7,
     nullptr},
    {10187, 46, "Straight flush", 25, "ACHIEVEMENT_TYPE_POKER_HAND_STRAIGHT_FLUSH", Goal::PokerHand, 8,
     nullptr},
    {10188, 47, "Royal flush", 50, "ACHIEVEMENT_TYPE_POKER_HAND_ROYAL_FLUSH", Goal::PokerHand, 9, nullptr},
    {10190, 48, "Cheating", 5, "ACHIEVEMENT_TYPE_EQUIP_JOKER", Goal::GadgetEquipped, 9, "GADGET_JOKER_NAME"},
    {10191, 49, "Shares are rising", 5, "ACHIEVEMENT_TYPE_EQUIP_DOUBLE_MONEY", Goal::GadgetEquipped, 7,
     "GADGET_DOUBLE_MONEY_NAME"},
    {10192, 50, "No 2 without 3", 5, "ACHIEVEMENT_TYPE_EQUIP_THIRD_SLOT", Goal::ThirdGadgetSlot, 0, nullptr},
    {10200, 51, "My first lover", 10, "ACHIEVEMENT_TYPE_FULLY_UPGRADE_WEAPON", Goal::OneWeaponFullyUpgraded,
     0, nullptr},
    {10210, 53, "Sure, I want it", 5, "ACHIEVEMENT_TYPE_DAILY_REWARD_DAY_5", Goal::DailyRewardLevel, 5,
     nullptr},
    {10220, 54, "Friend of my friends", 5, "ACHIEVEMENT_TYPE_SOCIAL_GOOGLE_PLAY", Goal::SignedInRun, 0,
     nullptr},
    {10230, 55, "Coming back home", 10, "ACHIEVEMENT_TYPE_ACCOMPLISH_MISSIONS_ACCUMULATION",
     Goal::MissionsAccomplished, 50, nullptr},
    {10240, 56, "My diary", 5, "ACHIEVEMENT_TYPE_OPEN_STATISTICS_MENU", Goal::Direct, 0, nullptr},
    {10241, 57, "Who are them?", 5, "ACHIEVEMENT_TYPE_OPEN_CREDITS_MENU", Goal::Direct, 0, nullptr},
    {10250, 58, "Deserter", 5, "ACHIEVEMENT_TYPE_SKIP_MISSION", Goal::Direct, 0, nullptr},
    {10260, 59, "Great army", 25, "ACHIEVEMENT_TYPE_COLLECT_ALL_CHARACTERS", Goal::AllAvatars, 0, nullptr},
    {10261, 60, "Hard choice", 25, "ACHIEVEMENT_TYPE_COLLECT_ALL_VEHICLES", Goal::AllVehicles, 0, nullptr},
    {10262, 61, "Full equip", 25, "ACHIEVEMENT_TYPE_COLLECT_ALL_GADGETS", Goal::AllGadgets, 0, nullptr},
    {10270, 52, "Lord of war", 25, "ACHIEVEMENT_TYPE_UPGRADE_ALL_WEAPONS", Goal::AllWeaponsFullyUpgraded, 0,
     nullptr},
    {10280, 17, "It's never enough", 10, "ACHIEVEMENT_TYPE_COLLECT_MONEY_WHILE_DEAD", Goal::CoinsWhileDead,
     20, nullptr},
    {10300, 62, "They are coming from below", 5, "ACHIEVEMENT_TYPE_FINISH_GAME_WITH_3_SUB_IMPACTS",
     Goal::SubmarineHitRun, 0, nullptr},
    {10310, 63, "I really like this weapon!", 10, "ACHIEVEMENT_TYPE_RELOAD_WEAPON",
     Goal::HeavyMachineGunLoads, 5, nullptr},
    {10320, 64, "Crisis", 10, "ACHIEVEMENT_TYPE_FINISH_GAME_WITHOUT_MONEY", Goal::NoRunCoins, 0, nullptr},
    {10330, 65, "Surprise party", 5, "ACHIEVEMENT_TYPE_DESTROY_BOXES_IN_A_GAME", Goal::BoxesInRun, 12,
     nullptr},
    {10340, 66, "You can not hide from me", 5, "ACHIEVEMENT_TYPE_KILL_SUBS_IN_A_GAME", Goal::SubmarinesInRun,
     20, nullptr},
    {10360, 67, "Dudes", 5, "ACHIEVEMENT_TYPE_PLAY_2_PLAYERS_GAME", Goal::TwoPlayerRun, 0, nullptr},
    {10370, 68, "Earthquake", 5, "ACHIEVEMENT_TYPE_BUZZ_WITH_A_HIT", Goal::Direct, 0, nullptr},
    {10380, 69, "From afar", 5, "ACHIEVEMENT_TYPE_SNIPER_KILL", Goal::SniperKill, 0, nullptr},
    {10390, 70, "Sounds metallic", 5, "ACHIEVEMENT_TYPE_TOUCH_HELICOPTER", Goal::Direct, 0, nullptr},
    {10400, 71, "Ace in the hole", 10, "ACHIEVEMENT_TYPE_POKER_GAMES_ACCUMULATION", Goal::PokerHands, 100,
     nullptr},
    {10401, 72, "The deck is on fire", 25, "ACHIEVEMENT_TYPE_POKER_GAMES_ACCUMULATION", Goal::PokerHands,
     1000, nullptr},
};

constexpr int kNumAchievements = static_cast<int>(sizeof kRows / sizeof kRows[0]);
static_assert(kNumAchievements == 72);

constexpr const Row* findRow(int id) {
    for (const Row& row : kRows)
        if (row.id == id) return &row;
    return nullptr;
}

// The comparison is strict, so a repeated id fails as well as one out of order. A duplicate would
// otherwise sit twice in the list while the map's emplace kept just the first.
constexpr bool rowsAscending() {
    for (int i = 1; i < kNumAchievements; ++i)
        if (kRows[i - 1].id >= kRows[i].id) return false;
    return true;
}
static_assert(rowsAscending());

// The game-services project's id of an achievement.
std::string configuredGameServicesId(int id) {
    return "skerrin.achievement." + std::to_string(id);
}

// Relies on the order of Goal: the counting goals come first and MissionsAccomplished is the last
// of them. A counting goal declared after it would get no remaining count.
bool isCounting(Goal goal) {
    return goal <= Goal::MissionsAccomplished;
}

// Also a range over the enum order, RunCoins to SniperKill. These goals get a condition that
// ignores a null state, which lets isMet read the state unchecked.
bool needsRun(Goal goal) {
    return goal >= Goal::RunCoins && goal <= Goal::SniperKill;
}

// Whether the description is formatted with the target (the hours for play time).
bool showsTarget(Goal goal) {
    switch (goal) {
    case Goal::RunCoins:
    case Goal::CoinsWhileDead:
    case Goal::HeavyMachineGunLoads:
    case Goal::BoxesInRun:
    case Goal::SubmarinesInRun:
        return true;
    default:
        return isCounting(goal);
    }
}

// The measured value of a counting goal: the profile's, plus the run's where the goal says so.
long long measure(Goal goal, const GameState* state) {
    // Sums are widened to long long before the first addition, so adding several int totals does
    // not overflow. Goals that take nothing from the run move only when the profile does; for
    // those that add it, a total already containing the run would count it twice. With 950 jumps
    // in the profile and 30 in the run the result is 980, and 950 without a state.
    const GameManager* p = GameManager::getInstance();
    switch (goal) {
    case Goal::GamesPlayed:
        return p->_gamesPlayed;
    case Goal::TimePlayed:
        return p->_timePlayed;
    case Goal::CoinBalance:
        // Every collected coin is in the balance already: the run's coins count twice.
        return static_cast<long long>(p->_money) + (state ? state->coins : 0);
    case Goal::CoinsSpent:
        return p->_moneySpent;
    case Goal::Jumps:
        return static_cast<long long>(p->_jumps) + (state ? state->jumps : 0);
    case Goal::Dives:
        return static_cast<long long>(p->_dives) + (state ? state->dives : 0);
    case Goal::FriendBuoys:
        return static_cast<long long>(p->_friendBuoysDestroyed) + (state ? state->friendBuoysDestroyed : 0);
    case Goal::Reborns:
        return static_cast<long long>(p->_reborns) + (state ? state->reborns : 0);
    case Goal::Distance:
        return static_cast<long long>(p->_totalDistance) + (state ? state->points : 0);
    case Goal::Shots:
        return static_cast<long long>(p->_playerShotHits) + p->_playerShotMisses +
               (state ? static_cast<long long>(state->playerShotHits) + state->playerShotMisses : 0);
    case Goal::Kills:
        return static_cast<long long>(p->_parachutistKills) + p->_jetpackKills + p->_helicopterKills +
               p->_bomberKills + p->_boatKills + p->_mineKills + p->_submarineKills +
               (state ? state->getNumKills() : 0);
    case Goal::Dodges:
        return static_cast<long long>(p->_parachutistDodges) + p->_jetpackDodges + p->_helicopterDodges +
               p->_bomberDodges + p->_boatDodges + p->_mineDodges + p->_submarineDodges +
               (state ? state->getNumDodges() : 0);
    case Goal::PokerChips:
        return static_cast<long long>(p->_pokerChips) + (state ? state->pokerChips : 0);
    case Goal::PokerHands:
        return p->_pokerGames;
    case Goal::MissionsAccomplished:
        return Mission::getNumAccomplishedMissions();
    default:
        return 0;
    }
}

// Maps the target of a PokerHand row to the profile's counter for that hand, 6 to the full houses
// for example; a kind outside 1 to 9 gives 0, which isMet reads as not held yet.
int pokerHandsOfKind(const GameManager* p, int kind) {
    switch (kind) {
    case 1:
        return p->_pokerHandOnePair;
    case 2:
        return p->_pokerHandTwoPairs;
    case 3:
        return p->_pokerHandThreeOfAKind;
    case 4:
        return p->_pokerHandStraight;
    case 5:
        return p->_pokerHandFlush;
    case 6:
        return p->_pokerHandFullHouse;
    case 7:
        return p->_pokerHandFourOfAKind;
    case 8:
        return p->_pokerHandStraightFlush;
    case 9:
        return p->_pokerHandRoyalFlush;
    default:
        return 0;
    }
}

// Every item owned; an empty list counts as all owned.
template <typename Items> bool allPurchased(const Items& items) {
    for (const auto* item : items)
        if (!item->isPurchased()) return false;
    return true;
}

// A yes-or-no goal; the run goals are only asked with a run state.
bool isMet(Goal goal, int target, const GameState* state) {
    // The run goals dereference state at once, so a caller must rule out null first; BestStage
    // tests it itself, since it can also be met from the profile alone.
    const GameManager* p = GameManager::getInstance();
    switch (goal) {
    case Goal::RunCoins:
        return state->coins >= target;
    case Goal::CoinsWhileDead:
        return state->coinsWhileDead >= target;
    case Goal::PerfectAim:
        // Needs the end of the run and at least one hit: 5 hits and no miss pass, while a run
        // without a shot does not.
        return state->gameEnded && state->playerShotHits >= 1 && state->playerShotMisses == 0;
    case Goal::SignedInRun:
        return !state->tutorial && GCManager::getInstance()->isLogged();
    case Goal::SubmarineHitRun:
        return state->numPlayers == 1 && state->getNumHits(GameEntityType::EnemySubmarine) != 0;
    case Goal::HeavyMachineGunLoads:
        return state->getNumLoadedWeapons(WeaponType::HeavyMachineGun) >= target;
    case Goal::NoRunCoins:
        return state->gameEnded && state->coins == 0;
    case Goal::BoxesInRun:
        return state->itemBoxesDestroyed >= target;
    case Goal::SubmarinesInRun:
        return state->getNumKillsByEntity(GameEntityType::EnemySubmarine) >= target;
    case Goal::TwoPlayerRun:
        return state->runStarted && state->numPlayers == 2;
    case Goal::SniperKill:
        return state->isGadgetEnabled(GadgetType::Sniper) && state->getNumKills() >= 1;
    case Goal::TutorialDone:
        return p->isTutorialDone();
    case Goal::MilitaryRank:
        return static_cast<int>(MilitarRange::getCurrentRange()->type) >= target;
    case Goal::BestStage:
        // The stage reached in this run counts even while the profile's best is still lower.
        return p->_bestLevel >= target || (state && state->getCurrentLevelNumber() >= target);
    case Goal::PokerHand:
        return pokerHandsOfKind(p, target) >= 1;
    case Goal::GadgetEquipped:
        return p->isGadgetEnabled(static_cast<GadgetType>(target));
    case Goal::ThirdGadgetSlot:
        return p->_gadget3 != 0;
    case Goal::OneWeaponFullyUpgraded:
        // One weapon at the top level is enough, and an empty list gives false; the goal below
        // needs all of them and gives true for an empty list.
        for (const WeaponConfig* weapon : WeaponConfig::getWeapons())
            if (weapon->level >= WeaponConfig::kMaxLevel) return true;
        return false;
    case Goal::AllWeaponsFullyUpgraded:
        for (const WeaponConfig* weapon : WeaponConfig::getWeapons())
            if (weapon->level < WeaponConfig::kMaxLevel) return false;
        return true;
    case Goal::DailyRewardLevel:
        return DailyReward::getLevel() == target;
    case Goal::AllAvatars:
        return allPurchased(AvatarConfig::getAvatars());
    case Goal::AllVehicles:
        return allPurchased(VehicleConfig::getVehicles());
    case Goal::AllGadgets:
        return allPurchased(GadgetConfig::getGadgets());
    default:
        return false;
    }
}

// The count a counting goal shows: what is left, the play time in hours rounded up.
int shownLeft(Goal goal, long long left) {
    // Nothing left is 0, which the text treats as no remaining count. 5500 seconds are 1.53 hours
    // and show 2, and a single second still shows 1, so an open play-time goal does not show 0.
    // Larger counts are held to the int maximum before the cast.
    if (left <= 0) return 0;
    if (goal == Goal::TimePlayed) return static_cast<int>(std::ceil(static_cast<float>(left) / 3600.0f));
    return left > 0x7fffffff ? 0x7fffffff : static_cast<int>(left);
}

bool gHooksEnabled = true;

// A remaining-count phrase ("MISSION_LEFT_SINGLE", "MISSION_LEFT_PLURAL") split once around its
// number, so that a count changing on every kill rebuilds its text without a lookup or a
// format. A phrase without a text is its key, with no number; one whose number is not printed
// as plain digits keeps the formatted path.
struct LeftPhrase {
    enum class Form { Formatted, Split, Fixed };
    const char* key = nullptr;
    std::string before, after;
    Form form = Form::Formatted;

    // Formats the phrase once with a marker number and looks for the marker's ten digits in the
    // result. If the sample reads "only 1357924680 left", before becomes "only " and after becomes
    // " left". Digits printed in groups, as in 1,357,924,680, are not found and leave Formatted in
    // place. The marker, its text and the 10 skipped after it have to change together.
    void load(const char* phraseKey) {
        *this = LeftPhrase{}; // a rebuild may be in another language
        key = phraseKey;
        constexpr int kMarker = 1357924680;
        const std::string sample = LocalizedFormat(key, kMarker);
        const std::size_t at = sample.find("1357924680");
        if (at != std::string::npos) {
            form = Form::Split;
            before = sample.substr(0, at);
            after = sample.substr(at + 10);
        } else if (sample == key) {
            form = Form::Fixed;
            before = sample;
        }
    }
    // text = base, a space and the phrase with n.
    void write(std::string& text, const std::string& base, int n) const {
        text.assign(base).append(" ");
        switch (form) {
        case Form::Split: {
            char digits[16];
            const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
            text.append(before).append(digits, static_cast<std::size_t>(end - digits)).append(after);
            return;
        }
        case Form::Fixed:
            text.append(before);
            return;
        case Form::Formatted:
            text.append(LocalizedFormat(key, n));
            return;
        }
    }
};

} // namespace

// The process's achievements: the objects, the map by id and the ascending list.
struct AchievementTable {
    // Owns the objects. byId and list hold plain pointers to them, so the three are filled and
    // cleared together.
    std::vector<std::unique_ptr<Achievement>> owned;
    std::map<int, Achievement*> byId;
    std::vector<Achievement*> list;
    // Set while the rows are being turned into objects; it stops a nested lookup from starting a
    // second build and the director's hook from clearing the table in the middle of one.
    bool building = false;
    LeftPhrase leftSingle, leftPlural; // in the language of the build

    static AchievementTable& get() {
        static AchievementTable instance;
        return instance;
    }

    // Builds the table the first time; a lookup made while it is built (from a first
    // evaluation) sees what has been inserted so far.
    void ensureBuilt() {
        if (building || !byId.empty()) return;
        static const bool hooked = [] {
            // A fresh director is a fresh game: the next lookup reads the stored flags again.
            engine::Director::getInstance()->addCacheHooks("achievements", nullptr, [] {
                AchievementTable& table = get();
                if (table.building) return;
                // Pointers from earlier lookups end here, because the objects are destroyed: no
                // Achievement may be kept across a run of this hook. The containers of plain
                // pointers are emptied before their owner.
                table.list.clear();
                table.byId.clear();
                table.owned.clear();
            });
            return true;
        }();
        (void)hooked;
        building = true;
        // The phrases come before the objects, because a constructor may already write a remaining
        // count with them.
        leftSingle.load("MISSION_LEFT_SINGLE");
        leftPlural.load("MISSION_LEFT_PLURAL");
        owned.reserve(kNumAchievements);
        list.reserve(kNumAchievements);
        for (const Row& row : kRows) {
            // The constructor finishes before the object is inserted, so a lookup made from its
            // own evaluation finds the earlier rows and gets null for this one.
            owned.emplace_back(new Achievement(row.id));
            byId.emplace(row.id, owned.back().get());
            list.push_back(owned.back().get());
        }
        building = false;
    }
};

// Restores the stored flag, fills the fields from the row, binds a condition to the goal and tests
// it once. The conditions capture this, so the object has to stay where it was created; the table
// holds it by pointer and does not move it.
Achievement::Achievement(int achievementId) : id(achievementId) {
    char key[40];
    // Id 10000 gives Achievement10000Accomplished. The buffer has room for the 23 fixed letters,
    // up to 11 characters of an int and the terminator.
    std::snprintf(key, sizeof key, "Achievement%dAccomplished", id);
    accomplishedKey = key;
    accomplished = SDCloudUserDefaults::getBoolForKey(accomplishedKey);

    const Row* row = findRow(id);
    if (row) {
        char iconName[32];
        std::snprintf(iconName, sizeof iconName, "achievementIcon%02d.png", row->icon);
        icon = iconName;
        title = row->title;
        gameServicesId = configuredGameServicesId(id);
        points = row->points;
        const Goal goal = row->goal;
        const int target = row->target;
        // A text argument takes precedence over the target: the joker row puts the gadget's
        // translated name in its description, where its target 9 would mean nothing to a player.
        if (row->textArgumentKey)
            baseText = LocalizedFormat(row->textKey, std::string(LocalizedString(row->textArgumentKey)));
        else if (showsTarget(goal))
            baseText = LocalizedFormat(row->textKey, goal == Goal::TimePlayed ? target / 3600 : target);
        else
            baseText = LocalizedFormat(row->textKey);
        if (isCounting(goal)) {
            // Refreshes the text before testing, and does so on every check: target 1000 with 980
            // measured shows 20 left, while 1000 or more gives 0 and unlocks. The subtraction is
            // done in long long, so a measure beyond the int range keeps its value.
            condition = [this, goal, target](GameState* state) {
                const long long left = target - measure(goal, state);
                updateTextWithLeft(shownLeft(goal, left));
                if (left <= 0) didAccomplish();
            };
        } else if (needsRun(goal)) {
            // Without a state the goal waits, which is also why building the table cannot unlock a
            // run goal.
            condition = [this, goal, target](GameState* state) {
                if (state && !accomplished && isMet(goal, target, state)) didAccomplish();
            };
        } else if (goal != Goal::Direct) {
            condition = [this, goal, target](GameState* state) {
                if (!accomplished && isMet(goal, target, state)) didAccomplish();
            };
        } else {
            condition = [](GameState*) {};
        }
    }
    if (baseText.empty()) baseText = accomplishedKey;
    text.reserve(baseText.size() + 32); // room for the remaining-count phrase
    text = baseText;

    // Catches up with progress that reached the target while no hook ran. An achievement already
    // unlocked is left out and keeps its plain description.
    if (!accomplished && condition) condition(nullptr);
    // Set last, so an unlock found by the evaluation above is stored but neither announced nor
    // reported to the game services.
    ready = true;
}

// Returns a copy of the map, made for each call; getAchievement is the cheaper way to a single
// object. The pointers in it still belong to the table.
std::map<int, Achievement*> Achievement::getAchievementsMap() {
    AchievementTable& table = AchievementTable::get();
    table.ensureBuilt();
    return table.byId;
}

Achievement* Achievement::getAchievement(int achievementId) {
    AchievementTable& table = AchievementTable::get();
    table.ensureBuilt();
    const auto found = table.byId.find(achievementId);
    return found == table.byId.end() ? nullptr : found->second;
}

// A reference to the table's own list: it empties when the director's hook runs and is filled
// again by the next lookup.
const std::vector<Achievement*>& Achievement::getAchievements() {
    AchievementTable& table = AchievementTable::get();
    table.ensureBuilt();
    return table.list;
}

// Changes the flag in the object and in the store and nothing more: text, event and game services
// are didAccomplish's part. Passing false takes an unlock back.
void Achievement::setIsAccomplished(bool value) {
    accomplished = value;
    SDCloudUserDefaults::setBoolForKey(value, accomplishedKey);
    SDCloudUserDefaults::synchronize();
}

// A second call returns at once. The flag is set and saved before the event goes out, so a
// listener that triggers the same check again finds the achievement done and causes no second
// event.
void Achievement::didAccomplish() {
    if (accomplished) return;
    setIsAccomplished(true);
    updateTextWithLeft(0);
    if (!ready) return;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        AchievementAccomplishedNotification, this);
    GCManager::getInstance()->achievementDidAccomplish(this);
}

// Turns a remaining count into the text: 20 appends the plural phrase, 1 the singular, and 0 or
// less leaves the description alone. An unchanged count returns early, as when more play time
// still rounds up to the same hour.
void Achievement::updateTextWithLeft(int left) {
    const int shown = left < 1 ? 0 : left;
    if (shown == _textCount) return;
    _textCount = shown;
    if (shown == 0) {
        text = baseText;
        return;
    }
    const AchievementTable& table = AchievementTable::get();
    (shown == 1 ? table.leftSingle : table.leftPlural).write(text, baseText, shown);
}

// Null is a valid state: it asks for the profile alone, and run goals ignore it. The guard covers
// an object whose id had no row and so has no condition.
void Achievement::check(GameState* state) {
    if (condition) condition(state);
}

// Brings flags from an older set of saved values into the store. Whatever is already true stays
// true, even if the old value is false; other matching keys are written as they come. An object
// reads the store when it is constructed, so one that exists already keeps its flag until the
// table is rebuilt.
void Achievement::loadOldData(const engine::ValueMap& oldData) {
    bool changed = false;
    for (const auto& [key, value] : oldData) {
        if (key.find("Achievement") == std::string::npos || key.find("Accomplished") == std::string::npos)
            continue;
        if (SDCloudUserDefaults::getBoolForKey(key)) continue;
        SDCloudUserDefaults::setBoolForKey(value.asBool(), key);
        changed = true;
    }
    if (changed) SDCloudUserDefaults::synchronize();
}

// Events that arrive while this is off are dropped, not queued. A counting goal catches up at its
// next check, because it compares totals; an achievement without a condition needs its event
// again.
void Achievement::setHooksEnabled(bool enabled) {
    gHooksEnabled = enabled;
}

namespace {

// Runs the conditions of the ids in order; an id the table lacks is skipped.
template <std::size_t N> void checkAll(const int (&ids)[N], GameState* state) {
    if (!gHooksEnabled) return;
    for (int achievementId : ids)
        if (Achievement* achievement = Achievement::getAchievement(achievementId)) achievement->check(state);
}

// An achievement its hook unlocks without a condition.
void unlockDirectly(int achievementId) {
    if (!gHooksEnabled) return;
    Achievement* achievement = Achievement::getAchievement(achievementId);
    if (achievement && !achievement->isAccomplished()) achievement->didAccomplish();
}

} // namespace

// gameEnded must already be set in the state, or 10140 and 10320 fail their test. The games and
// play-time goals read the profile alone, so this run counts for them only if the profile has it
// by now.
void Achievement::didFinishGame(GameState* state) {
    static constexpr int kIds[] = {10000, 10001, 10002, 10003, 10010, 10011,
                                   10012, 10120, 10121, 10140, 10300, 10320};
    checkAll(kIds, state);
}

void Achievement::didFinishTutorial() {
    static constexpr int kIds[] = {10020};
    checkAll(kIds, nullptr);
}

void Achievement::didAccomplishRange() {
    static constexpr int kIds[] = {10030};
    checkAll(kIds, nullptr);
}

void Achievement::didReachStage(GameState* state) {
    static constexpr int kIds[] = {10040};
    checkAll(kIds, state);
}

void Achievement::didPickMoney(GameState* state) {
    static constexpr int kIds[] = {10050, 10051, 10052, 10053, 10060, 10061, 10280};
    checkAll(kIds, state);
}

void Achievement::didWasteMoney() {
    static constexpr int kIds[] = {10070, 10071};
    checkAll(kIds, nullptr);
}

void Achievement::didJump(GameState* state) {
    static constexpr int kIds[] = {10080};
    checkAll(kIds, state);
}

void Achievement::didDive(GameState* state) {
    static constexpr int kIds[] = {10090};
    checkAll(kIds, state);
}

void Achievement::didDestroyFriendBuoy(GameState* state) {
    static constexpr int kIds[] = {10100, 10101};
    checkAll(kIds, state);
}

void Achievement::didReborn(GameState* state) {
    static constexpr int kIds[] = {10110, 10111};
    checkAll(kIds, state);
}

void Achievement::didShot(GameState* state) {
    static constexpr int kIds[] = {10130, 10131, 10132};
    checkAll(kIds, state);
}

// The three kill totals rewrite their remaining text here on each call; 10380 is the one that
// needs the state.
void Achievement::didKill(GameState* state) {
    static constexpr int kIds[] = {10150, 10151, 10152, 10380};
    checkAll(kIds, state);
}

void Achievement::didDodge(GameState* state) {
    static constexpr int kIds[] = {10160, 10161};
    checkAll(kIds, state);
}

void Achievement::didPickPokerChip(GameState* state) {
    static constexpr int kIds[] = {10170, 10171};
    checkAll(kIds, state);
}

// No state is passed: the game played and the hand it gave must be in the profile's counters
// before the call. All nine hands are tested, which also picks up one recorded earlier.
void Achievement::didPlayPoker() {
    static constexpr int kIds[] = {10400, 10401, 10180, 10181, 10182, 10183,
                                   10184, 10185, 10186, 10187, 10188};
    checkAll(kIds, nullptr);
}

void Achievement::didEquipGadget() {
    static constexpr int kIds[] = {10190, 10191, 10192};
    checkAll(kIds, nullptr);
}

void Achievement::didUpgradeWeapon() {
    static constexpr int kIds[] = {10200, 10270};
    checkAll(kIds, nullptr);
}

// The goal asks for level 5 exactly, so this has to be called while the level is 5; a call at 4 or
// 6 leaves it locked.
void Achievement::didDailyReward() {
    static constexpr int kIds[] = {10210};
    checkAll(kIds, nullptr);
}

void Achievement::didAccomplishMission() {
    static constexpr int kIds[] = {10230};
    checkAll(kIds, nullptr);
}

void Achievement::didOpenStatisticsMenu() {
    unlockDirectly(kStatisticsMenuAchievement);
}

void Achievement::didOpenCreditsMenu() {
    unlockDirectly(kCreditsMenuAchievement);
}

void Achievement::didSkipMission() {
    unlockDirectly(10250);
}

// The whole catalogue is tested each time, so the purchase must be recorded first; the two
// purchase hooks below work alike.
void Achievement::didPurchaseCharacter() {
    static constexpr int kIds[] = {10260};
    checkAll(kIds, nullptr);
}

void Achievement::didPurchaseVehicle() {
    static constexpr int kIds[] = {10261};
    checkAll(kIds, nullptr);
}

void Achievement::didPurchaseGadget() {
    static constexpr int kIds[] = {10262};
    checkAll(kIds, nullptr);
}

void Achievement::didLoadWeapon(GameState* state) {
    static constexpr int kIds[] = {10310};
    checkAll(kIds, state);
}

void Achievement::didDestroyBox(GameState* state) {
    static constexpr int kIds[] = {10330};
    checkAll(kIds, state);
}

void Achievement::didDestroySub(GameState* state) {
    static constexpr int kIds[] = {10340};
    checkAll(kIds, state);
}

// runStarted has to be true by now for 10360. 10220 looks at the sign-in at this moment, so a
// player who signs in during the run has to wait for a later start.
void Achievement::didGameStart(GameState* state) {
    static constexpr int kIds[] = {10360, 10220};
    checkAll(kIds, state);
}

// A hit with vibration switched off does not count; the test stands here because unlockDirectly
// applies no condition of its own.
void Achievement::didHitPlayer() {
    if (!isVibrationEnabled()) return;
    unlockDirectly(10370);
}

void Achievement::didTouchHelicopter() {
    unlockDirectly(10390);
}
