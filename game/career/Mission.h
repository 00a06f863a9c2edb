#pragma once
// One mission of a rank. There is one object per mission id in the process, made on its first
// request and kept (the run state holds pointers to the current rank's four missions without
// owning them). The flags are read from the stored settings when the object is made; the family
// part of the construction (MissionFamily.h) sets the icon, the target, the text and the check.
// A fresh director forgets every mission, so the next request reads the store again. Game thread
// only.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "kinds/MilitarRangeType.h"
#include "kinds/VehicleType.h"
#include "poker/PokerCardConfig.h"
#include "poker/PokerCardHand.h"

class GameState;

class Mission {
public:
    static constexpr int kMissionsPerRank = 4;
    static constexpr int kFirstUpgradeWeaponMission = 10450;
    static constexpr int kPlayWithoutPokerChipsMission = 20024;
    static constexpr VehicleType kNoVehicle = static_cast<VehicleType>(-1);
    // Posted with the mission as user data when it becomes accomplished.
    static const std::string MissionAccomplishedNotification;

    // A new list of the rank's four missions in roster order (ranks 1 to 40); empty for any other
    // type. The caller owns the list, not the missions.
    static std::vector<Mission*> getMissions(MilitarRangeType type);
    // The cached mission of that id; a later request with other numbers returns the first object.
    static Mission* getMission(int id, int sequenceNumber, int skipPrice);
    // Every mission of each rewarded rank, in ladder order, plus the accomplished missions of the
    // first rank that is not rewarded (the ranks' in-memory flags); later ranks are not counted.
    static int getNumAccomplishedMissions();
    // From an older save: every key that holds both "Mission" and "Accomplished" is stored with
    // its old bool, unless the store holds true for it already. Missions made before keep the
    // flags they read.
    static void loadOldData(const engine::ValueMap& oldData);
    // Forgets every mission, so the next request reads the store again: a restart, for the host
    // and the tests. Pointers handed out before dangle.
    static void destroyMissions();

    // Unless accomplished or without a check, runs the check on the run: at scene load, every
    // frame of a started run and once in the end-of-run bookkeeping.
    void updateWithGameState(GameState* state);
    // The poker game's news, told to every mission of the current rank. After each finished hand:
    // its cards, their evaluation, the hands played in this poker game and how many of them were
    // winning (both counting this one); a card mission whose hand is met is accomplished, every
    // other mission does nothing.
    void updateWithCards(const std::vector<PokerCardConfig>& cards, PokerCardHand hand, int handsPlayed,
                         int winningHands);
    // Chips cashed in: no mission reacts to it.
    void updateBecauseCashInPokerChips() {}
    // A hand paid with coins or special coins: accomplishes the mission of playing without chips.
    void updateBecauseDidPlayWithoutPokerChips();
    // Stores the flag, shows the plain text, posts MissionAccomplishedNotification (its listeners
    // run before this returns) and tells the achievements.
    void didAccomplish();
    // Set and store the flag, then synchronize; nothing is posted and the texts stay.
    void setIsAccomplished(bool value);
    void setIsRewarded(bool value);
    bool isAccomplished() const { return accomplished; }
    bool isRewarded() const { return rewarded; }
    // Back to open: both flags stored false, the running total removed. The held values, the
    // start values and the texts stay.
    void reset();

    // left = max(n, 0); the text is the base text alone below 1, else the base text and the
    // "MISSION_LEFT_SINGLE"/"MISSION_LEFT_PLURAL" phrase. The text is rebuilt only when the
    // count it shows changes.
    void updateTextWithLeft(int n);
    // The text becomes the base text (left is not touched).
    void showBaseText();
    const std::string& getText() const { return text; }
    const std::string& getBaseText() const { return baseText; }

    // "missionIconNNAccomplished.png" / "...NotAccomplished.png" with NN = iconKind + 1; empty
    // when iconKind is outside 0..32. getIcon picks by the flag.
    std::string getIcon() const;
    std::string getIconAccomplished() const;
    std::string getIconNotAccomplished() const;

    // Missions whose progress is a distance (the HUD shows it without its pulse), whatever the
    // flags.
    bool isDistanceNeeded() const;
    // An open fish-catching mission: fish can be caught in the run.
    bool isFishNeeded() const;
    bool isBirdNeeded() const { return type == 10590 || type == 10591; } // whatever the flags
    bool isTheFirstUpgradeWeaponMission() const { return type == kFirstUpgradeWeaponMission; }
    // The vehicle the mission must be played with, or kNoVehicle.
    VehicleType getVehicleNeededToAccomplish() const;
    bool isVehicleNeededToAccomplish(VehicleType vehicle) const {
        return getVehicleNeededToAccomplish() == vehicle;
    }

    int rewardCoins = 0;        // "MissionReward" "coins"
    int rewardSpecialCoins = 0; // "MissionReward" "specialCoins"
    int skipPrice = 0;          // special coins
    int id = 0;
    int sequenceNumber = 0; // place in the career, 1..160
    int intTarget = 0;
    float floatTarget = 0.0f;     // metres or a ratio
    int left = 0;                 // as last written by updateTextWithLeft, never negative
    int type = 0;                 // equal to id
    int iconKind = -1;            // 0..32 from the family; outside: no icon
    int startValue = 0;           // integer running total of earlier runs
    float startFloatValue = 0.0f; // float running total of earlier runs
    int intervalStart = 0;        // m
    int intervalLength = 0;       // m
    bool accomplished = false;
    bool rewarded = false;
    std::string accomplishedKey; // "Mission%dAccomplished"
    std::string rewardedKey;     // "Mission%dRewarded"
    std::string auxKey;          // "Mission%dAux", the running total, straight in the store
    // The family's check, bound to this mission with its held values; empty for a mission without
    // one. It is given the run state and accomplishes the mission when the target is met.
    std::function<void(GameState*)> condition;

    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

private:
    Mission(int id, int sequenceNumber, int skipPrice);
    // The family part of the construction (MissionFamily.cpp).
    void buildFamily();

    std::string text;
    std::string baseText;
    static constexpr int kTextUnknown = -1;
    int _textCount = kTextUnknown; // the count the text shows (0: the base text alone)
};
