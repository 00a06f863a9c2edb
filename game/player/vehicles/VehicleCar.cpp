/*
 * Draws the car's paint, which is also the word its sheet and frames are named by, and raises the
 * run bonus paired with it.
 */
#include "player/vehicles/VehicleCar.h"

#include <cstdlib>

#include "play/GameState.h"

namespace {
struct CarColour {
    const char* word;
    float GameState::*bonus;
};
constexpr CarColour kColours[] = {
    {"vehicleCarWhite", &GameState::fireRateBonus},
    {"vehicleCarRed", &GameState::ammoBonus},
    {"vehicleCarBlack", &GameState::powerBonus},
};
} // namespace

std::string VehicleCar::chooseWord(const VehiclePartsRow& /*row*/) {
    _colour = std::rand() % 3;
    // A draw of 1 adds 0.25 to ammoBonus; without a state only the paint is chosen.
    if (GameState* state = getGameState()) state->*kColours[_colour].bonus += kBonus;
    return kColours[_colour].word;
}
