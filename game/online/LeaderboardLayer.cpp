/*
 * Builds the pop-up's two boards as children centred on 30% and 70% of the width at half height; a
 * board whose create returns null is left out, and init still succeeds.
 */
#include "online/LeaderboardLayer.h"

#include "engine/events/TouchListener.h"
#include "online/LeaderboardCountryForm.h"
#include "online/LeaderboardForm.h"

bool LeaderboardLayer::init() {
    if (!AutoRemoveLayerColor::init()) return false;
    if (LeaderboardForm* players = LeaderboardForm::create(kScreenName, 0.0f)) {
        players->setNormalizedPosition(engine::Vec2(0.3f, 0.5f));
        addChild(players);
    }
    if (LeaderboardCountryForm* countries = LeaderboardCountryForm::create(kScreenName, 0.0f)) {
        countries->setNormalizedPosition(engine::Vec2(0.7f, 0.5f));
        addChild(countries);
    }
    return true;
}
