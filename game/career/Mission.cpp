/*
 * Makes the missions on demand from a roster of four per rank, keeps one object per id, and
 * records when they are accomplished or rewarded. Each mission carries a check set by buildFamily;
 * updateWithGameState runs it against the run while the mission is open, and didAccomplish stores
 * the result and announces it. The id decides nearly everything: the cache entry, the store keys,
 * and the distance, fish and vehicle needs. Flags are read from the store once, at construction,
 * so a later change in the store is seen only after destroyMissions.
 */
#include "career/Mission.h"

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "career/MilitarRange.h"
#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "rewards/Achievement.h"

namespace {

// The id is also the key of the cache and part of the mission's store keys, so renumbering a
// mission loses its saved progress.
struct RosterCell {
    int id;
    int skipPrice; // special coins
};

// Each rank's four missions, in the order the missions screens list them.
constexpr std::array<RosterCell, Mission::kMissionsPerRank> kRoster[] = {
    {{{10150, 2}, {10470, 2}, {10410, 2}, {10080, 2}}},     // 1
    {{{10160, 2}, {10090, 2}, {10450, 2}, {10030, 2}}},     // 2
    {{{10000, 2}, {10391, 2}, {10280, 2}, {20021, 2}}},     // 3
    {{{10170, 2}, {10050, 2}, {10010, 2}, {10480, 4}}},     // 4
    {{{10001, 4}, {10070, 4}, {10490, 6}, {20034, 4}}},     // 5
    {{{10151, 4}, {10200, 4}, {10281, 4}, {10060, 4}}},     // 6
    {{{10011, 4}, {10210, 4}, {10350, 10}, {20026, 4}}},    // 7
    {{{10300, 4}, {10220, 4}, {10031, 4}, {10481, 15}}},    // 8
    {{{10111, 4}, {10161, 4}, {10240, 4}, {10491, 25}}},    // 9
    {{{10002, 4}, {10230, 4}, {10061, 4}, {20000, 4}}},     // 10
    {{{10171, 6}, {10051, 6}, {10501, 80}, {20024, 6}}},    // 11
    {{{10201, 6}, {10420, 6}, {10580, 6}, {10482, 15}}},    // 12
    {{{10211, 6}, {10270, 6}, {10100, 6}, {10492, 35}}},    // 13
    {{{10172, 6}, {10221, 6}, {10282, 6}, {20025, 6}}},     // 14
    {{{10380, 8}, {10241, 8}, {10502, 140}, {10012, 8}}},   // 15
    {{{10071, 8}, {10250, 8}, {10460, 8}, {10483, 80}}},    // 16
    {{{10152, 8}, {10052, 8}, {10013, 8}, {10493, 35}}},    // 17
    {{{10173, 8}, {10032, 8}, {10461, 8}, {20022, 8}}},     // 18
    {{{10162, 8}, {10301, 8}, {10110, 8}, {10503, 200}}},   // 19
    {{{10174, 8}, {10003, 8}, {10484, 100}, {20006, 8}}},   // 20
    {{{10190, 10}, {10462, 10}, {10494, 75}, {20007, 10}}}, // 21
    {{{10176, 10}, {10510, 10}, {10520, 10}, {20029, 10}}}, // 22
    {{{10530, 10}, {10040, 10}, {10540, 10}, {20032, 10}}}, // 23
    {{{10153, 10}, {10550, 10}, {10330, 10}, {20033, 10}}}, // 24
    {{{10560, 10}, {10570, 10}, {10033, 10}, {20009, 10}}}, // 25
    {{{10590, 10}, {10620, 10}, {10511, 10}, {20035, 10}}}, // 26
    {{{10700, 10}, {10495, 10}, {10163, 10}, {10680, 10}}}, // 27
    {{{10600, 10}, {10610, 10}, {10670, 10}, {10690, 10}}}, // 28
    {{{10630, 10}, {10640, 10}, {10650, 10}, {10660, 10}}}, // 29
    {{{10004, 10}, {10034, 10}, {10154, 10}, {10496, 10}}}, // 30
    {{{10177, 10}, {10260, 10}, {10072, 10}, {10283, 10}}}, // 31
    {{{10242, 10}, {10053, 10}, {10340, 10}, {10512, 10}}}, // 32
    {{{10581, 10}, {10014, 10}, {10164, 10}, {10591, 10}}}, // 33
    {{{10471, 10}, {10202, 10}, {10302, 10}, {10551, 10}}}, // 34
    {{{10740, 10}, {10760, 10}, {10790, 10}, {10720, 10}}}, // 35
    {{{10710, 10}, {10531, 10}, {10800, 10}, {10303, 10}}}, // 36
    {{{10730, 10}, {10770, 10}, {10780, 10}, {10750, 10}}}, // 37
    {{{10631, 10}, {10661, 10}, {10651, 10}, {10810, 10}}}, // 38
    {{{10820, 10}, {10830, 10}, {10840, 10}, {10850, 10}}}, // 39
    {{{10632, 10}, {10860, 10}, {10870, 10}, {10880, 10}}}, // 40
};
// Comes to 40, one fewer than the ladder's 41 ranks, so getMissions returns an empty list for the
// last rank.
constexpr int kRosterRanks = static_cast<int>(sizeof kRoster / sizeof kRoster[0]);

// Filled by getMission and emptied by destroyMissions. Each mission is held by a unique_ptr, so
// its address stays the same however many others are added.
std::map<int, std::unique_ptr<Mission>>& cache() {
    static std::map<int, std::unique_ptr<Mission>> missions;
    return missions;
}

// The pattern must hold exactly one %d. "Mission%dAux" with 10150 gives "Mission10150Aux".
std::string key(const char* pattern, int type) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, type);
    return text;
}

// Keys of an older save that hold both words, anywhere: stored with the old bool unless the
// store holds true already.
void importFlags(const engine::ValueMap& oldData, const char* first, const char* second) {
    bool changed = false;
    for (const auto& [name, value] : oldData) {
        if (name.find(first) == std::string::npos || name.find(second) == std::string::npos) continue;
        // Progress made since the older save is kept: a stored true is not replaced by an old
        // false.
        if (SDCloudUserDefaults::getBoolForKey(name)) continue;
        SDCloudUserDefaults::setBoolForKey(value.asBool(), name);
        changed = true;
    }
    // One synchronize covers all the imported keys, and an import that stored nothing skips it.
    if (changed) SDCloudUserDefaults::synchronize();
}

// Frame numbers start at 1 while kinds start at 0: kind 0 gives "missionIcon01Accomplished.png"
// and kind 32 gives number 33. The default kind of -1 gives an empty name.
std::string iconFrame(int iconKind, const char* state) {
    if (iconKind < 0 || iconKind > 32) return std::string();
    char frame[48];
    std::snprintf(frame, sizeof frame, "missionIcon%02d%s.png", iconKind + 1, state);
    return frame;
}

} // namespace

const std::string Mission::MissionAccomplishedNotification = "MissionAccomplishedNotification";

Mission::Mission(int missionId, int sequence, int price)
    : skipPrice(price), id(missionId), sequenceNumber(sequence), type(missionId) {
    accomplishedKey = key("Mission%dAccomplished", type);
    rewardedKey = key("Mission%dRewarded", type);
    auxKey = key("Mission%dAux", type);
    // The keys must be built before these two reads, which use them.
    accomplished = SDCloudUserDefaults::getBoolForKey(accomplishedKey);
    rewarded = SDCloudUserDefaults::getBoolForKey(rewardedKey);
    const engine::Value& reward = ParamManager::getInstance()->getValueForKey("MissionReward");
    rewardCoins = engine::valueForKey(reward.asValueMap(), "coins").asInt();
    rewardSpecialCoins = engine::valueForKey(reward.asValueMap(), "specialCoins").asInt();
    // Runs once the id, the keys, the flags and the rewards are in place, so the family code can
    // use them.
    buildFamily();
    // When the family left no text, the base text is shown, and the count 0 records that nothing
    // follows it.
    if (text.empty()) {
        text = baseText;
        _textCount = 0;
    }
}

Mission* Mission::getMission(int missionId, int sequence, int price) {
    auto& missions = cache();
    auto found = missions.find(missionId);
    if (found != missions.end()) return found->second.get();
    // A fresh director reads the missions' stored flags again.
    if (missions.empty())
        engine::Director::getInstance()->addCacheHooks("missions", nullptr, [] { destroyMissions(); });
    // The constructor is private, so make_unique cannot be used here; the map takes ownership on
    // the next line.
    auto* mission = new Mission(missionId, sequence, price);
    missions.emplace(missionId, std::unique_ptr<Mission>(mission));
    return mission;
}

std::vector<Mission*> Mission::getMissions(MilitarRangeType type) {
    const int rank = static_cast<int>(type);
    std::vector<Mission*> list;
    if (rank < 1 || rank > kRosterRanks) return list;
    list.reserve(kMissionsPerRank);
    int position = 1;
    // Sequence numbers run on from rank to rank: rank 3 gets 4 * 2 + 1 = 9 up to 12, and rank 40
    // ends at 160.
    for (const RosterCell& cell : kRoster[rank - 1])
        list.push_back(getMission(cell.id, kMissionsPerRank * (rank - 1) + position++, cell.skipPrice));
    return list;
}

// With ranks 1 and 2 rewarded and three missions of rank 3 accomplished, the result is 4 + 4 + 3 =
// 11. The missions of the ranks visited are created if they are not cached yet.
int Mission::getNumAccomplishedMissions() {
    int count = 0;
    for (const MilitarRange* rank : MilitarRange::getRanges()) {
        const auto missions = getMissions(rank->type);
        // A rewarded rank counts in full without a look at its missions' own flags.
        if (rank->rewarded) {
            count += static_cast<int>(missions.size());
            continue;
        }
        for (const Mission* mission : missions)
            if (mission->accomplished) ++count;
        break;
    }
    return count;
}

void Mission::destroyMissions() {
    cache().clear();
}

void Mission::loadOldData(const engine::ValueMap& oldData) {
    importFlags(oldData, "Mission", "Accomplished");
}

// An accomplished mission is skipped here, so its check does not run again on the following
// frames. A null state or an empty check is ignored.
void Mission::updateWithGameState(GameState* state) {
    if (accomplished || !state || !condition) return;
    condition(state);
}

void Mission::didAccomplish() {
    // The flag is stored and the text reset before the event goes out, so listeners already see
    // the mission as accomplished and without a "left" phrase.
    setIsAccomplished(true);
    showBaseText();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        MissionAccomplishedNotification, this);
    Achievement::didAccomplishMission();
}

void Mission::setIsAccomplished(bool value) {
    accomplished = value;
    SDCloudUserDefaults::setBoolForKey(value, accomplishedKey);
    SDCloudUserDefaults::synchronize();
}

void Mission::setIsRewarded(bool value) {
    rewarded = value;
    SDCloudUserDefaults::setBoolForKey(value, rewardedKey);
    SDCloudUserDefaults::synchronize();
}

// With the accomplished flag false again, updateWithGameState resumes running the check on this
// same object.
void Mission::reset() {
    setIsAccomplished(false);
    setIsRewarded(false);
    SDCloudUserDefaults::removeObjectForKey(auxKey);
}

void Mission::updateTextWithLeft(int n) {
    left = n < 0 ? 0 : n;
    if (n < 1) {
        showBaseText();
        return;
    }
    // Calls can come every frame, so the phrase is formatted only for a new count. Here n is at
    // least 1, so it cannot match the 0 or -1 that stand for the plain and the unknown text.
    if (_textCount == n) return;
    const std::string phrase = LocalizedFormat(n == 1 ? "MISSION_LEFT_SINGLE" : "MISSION_LEFT_PLURAL", n);
    text.assign(baseText).append(" ").append(phrase);
    _textCount = n;
}

void Mission::showBaseText() {
    // A count of 0 means the base text is already shown; the initial -1 lets the first call
    // through.
    if (_textCount == 0) return;
    text = baseText;
    _textCount = 0;
}

std::string Mission::getIcon() const {
    return accomplished ? getIconAccomplished() : getIconNotAccomplished();
}

std::string Mission::getIconAccomplished() const {
    return iconFrame(iconKind, "Accomplished");
}

std::string Mission::getIconNotAccomplished() const {
    return iconFrame(iconKind, "NotAccomplished");
}

// The ids are listed one by one because others lie between them: 10770 and 10790 are in the roster
// but not here. A new distance mission has to be added by hand.
bool Mission::isDistanceNeeded() const {
    switch (type) {
    case 10030:
    case 10031:
    case 10032:
    case 10033:
    case 10034:
    case 10040:
    case 10050:
    case 10051:
    case 10052:
    case 10053:
    case 10060:
    case 10061:
    case 10070:
    case 10071:
    case 10072:
    case 10760:
    case 10780:
    case 10800:
    case 10810:
        return true;
    default:
        return false;
    }
}

// Turns false as soon as the mission is accomplished, even in the middle of a run.
bool Mission::isFishNeeded() const {
    return !accomplished && ((type >= 10280 && type <= 10283) || type == 10850);
}

// Missions without a vehicle give kNoVehicle, so isVehicleNeededToAccomplish(kNoVehicle) is true
// for them.
VehicleType Mission::getVehicleNeededToAccomplish() const {
    switch (type) {
    case 10340:
        return VehicleType::Pirate;
    case 10350:
        return VehicleType::Shark;
    case 10501:
        return VehicleType::Surf;
    case 10502:
        return VehicleType::Hippo;
    case 10503:
        return VehicleType::Submarine;
    default:
        return kNoVehicle;
    }
}
