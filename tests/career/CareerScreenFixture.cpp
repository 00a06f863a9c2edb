/*
 * Puts the career screens' tests into a known state and reads back what the screens did. Set-up
 * registers the sprite sheets on top of the base fixture's scene; ranks and missions are then
 * changed through their own setters, and results are read from the audio log and the settings
 * file. Call reachRank before setUpMissions, which takes the missions of the rank that is current
 * at that moment.
 */
#include "CareerScreenFixture.h"

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SpriteFrameCache.h"

void CareerScreenTest::SetUp() {
    ScreenTest::SetUp();
    useSheets({"form.plist", "rangeMini.plist", "sfx.plist", "entity.plist", "armory.plist", "shop.plist",
               "avatarPreview1.plist", "vehiclePreview01.plist", "gadget01.plist", "gadget02.plist"});
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (int i = 1; i <= MilitarRange::kNumRanges; ++i)
        frames->addSpriteFramesWithFile("range" + std::to_string(i) + ".plist");
    for (int i = 1; i <= 66; ++i)
        frames->addSpriteFramesWithFile("mission" + std::to_string(i) + ".plist");
    clearSounds();
}

void CareerScreenTest::TearDown() {
    PurgeLocalizedStringCached();
    ScreenTest::TearDown();
}

void CareerScreenTest::reachRank(int level) {
    // Stops short of the level itself: reachRank(3) rewards ranks 1 and 2, and rank 3 stays open
    // as the current one.
    for (MilitarRange* rank : MilitarRange::getRanges())
        if (rank->level < level) rank->setRewarded(true);
}

std::vector<Mission*> CareerScreenTest::setUpMissions(int accomplished, int rewarded) {
    std::vector<Mission*> missions = Mission::getMissions(MilitarRange::getCurrentRange()->type);
    for (int i = 0; i < static_cast<int>(missions.size()); ++i) {
        missions[i]->setIsAccomplished(i < accomplished);
        // A mission is never rewarded without being accomplished, so setUpMissions(2, 3) rewards
        // only two.
        missions[i]->setIsRewarded(i < accomplished && i < rewarded);
    }
    return missions;
}

engine::ValueMap CareerScreenTest::storedFile() const {
    return engine::FileUtils::getInstance()->readValueMap(engine::SettingsStore::getInstance()->getPath());
}

std::vector<double> CareerScreenTest::playsOf(const std::string& file) {
    std::vector<double> times;
    for (const auto& entry : engine::AudioEngine::getLog())
        if (entry.call == "play" && entry.file.rfind(file, 0) == 0) times.push_back(entry.time);
    return times;
}

void CareerScreenTest::clearSounds() {
    engine::AudioEngine::clearLog();
}
