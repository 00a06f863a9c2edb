/*
 * Maps the kind of a play object to a fixed short name, using the kind's value as the index into a
 * constant table and giving an empty string for values outside it.
 */
#include "play/GameEntityNames.h"

namespace {
// Indexed by the type's value.
constexpr const char* kNames[] = {
    "",                          // 0
    "enemy helicopter",          // 1
    "enemy boat",                // 2
    "enemy parachutist",         // 3
    "enemy jetpack",             // 4
    "enemy bomber",              // 5
    "enemy submarine",           // 6
    "enemy mine",                // 7
    "item box",                  // 8
    "powerup heavy machine gun", // 9
    "powerup rocket launcher",   // 10
    "powerup flame thrower",     // 11
    "powerup spread gun",        // 12
    "powerup laser",             // 13
    "powerup cluster",           // 14
    "powerup homing missile",    // 15
    "powerup plasma",            // 16
    "powerup cannon",            // 17
    "powerup football",          // 18
    "powerup red laser",         // 19
    "powerup health pack",       // 20
    "powerup advance",           // 21
    "powerup samba",             // 22
    "bonus b",                   // 23
    "bonus o",                   // 24
    "bonus n",                   // 25
    "bonus u",                   // 26
    "bonus s",                   // 27
    "coin",                      // 28
    "special coin",              // 29
    "poker chip",                // 30
    "bill",                      // 31
    "buoy",                      // 32
    "fish",                      // 33
    "bullseye",                  // 34
    "shamrock",                  // 35
    "bird",                      // 36
    "gun",                       // 37
};
constexpr int kNameCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
// Gun is 37, so 38 rows are needed. The check counts rows but can't see their order: a new name
// must go in at the position of its enum value.
static_assert(kNameCount == static_cast<int>(GameEntityType::Gun) + 1, "one name per kind");
} // namespace

// Values of 0 and below fail the first test and those from 38 up fail the second, so the table is
// read only at 1 to 37. The result points to a string literal, valid for the whole run and not to
// be freed, and it is never null.
const char* getGameEntityName(GameEntityType type) {
    const int value = static_cast<int>(type);
    return value > 0 && value < kNameCount ? kNames[value] : "";
}
