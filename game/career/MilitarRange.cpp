#include "career/MilitarRange.h"

#include <cstdio>

#include "core/profile/SDCloudUserDefaults.h"

namespace {

// The small insignia, by type from 1.
const char* const kMiniImageNames[MilitarRange::kNumRanges] = {
    "rangeMini01Private.png",
    "rangeMini02PrivateFirstClass.png",
    "rangeMini03Corporal.png",
    "rangeMini04Sergeant.png",
    "rangeMini05StaffSergeant.png",
    "rangeMini06SergeantFirstClass.png",
    "rangeMini07MasterSergeant.png",
    "rangeMini08FirstSergeant.png",
    "rangeMini09SergeantMajor.png",
    "rangeMini10CommandSergeantMajor.png",
    "rangeMini11SergeantMajorOfTheArmy.png",
    "rangeMini12SecondLieutenant.png",
    "rangeMini13FirstLieutenant.png",
    "rangeMini14Captain.png",
    "rangeMini15Major.png",
    "rangeMini16LieutenantColonel.png",
    "rangeMini17Colonel.png",
    "rangeMini18BrigadierGeneral.png",
    "rangeMini19MajorGeneral.png",
    "rangeMini20LieutenantGeneral.png",
    "rangeMini21General.png",
    "rangeMini22GeneralOfTheArmy.png",
    "rangeMini23LegionOfMerit.png",
    "rangeMini24SilverStar.png",
    "rangeMini25SuperiorService.png",
    "rangeMini26DistinguishedService.png",
    "rangeMini27SoldierMedal.png",
    "rangeMini28MeritoriousService.png",
    "rangeMini29BronzeStar.png",
    "rangeMini30PurpleHeart.png",
    "rangeMini31EliteCommand.png",
    "rangeMini32RedRose.png",
    "rangeMini33DragonOperations.png",
    "rangeMini34RedCross.png",
    "rangeMini35TripleStar.png",
    "rangeMini36RearAdmiral.png",
    "rangeMini37ViceAdmiral.png",
    "rangeMini38Admiral.png",
    "rangeMini39FleetAdmiral.png",
    "rangeMini40NavyCross.png",
    "rangeMini41IceFlake.png",
};

} // namespace

MilitarRange* MilitarRange::getCurrentRange() {
    static MilitarRange ladder[kNumRanges];
    static const bool numbered = [] {
        for (int i = 0; i < kNumRanges; ++i) {
            ladder[i].type = static_cast<MilitarRangeType>(i + 1);
            ladder[i].level = i + 1;
            ladder[i].miniImageName = kMiniImageNames[i];
        }
        return true;
    }();
    (void)numbered;
    for (int i = 0; i < kNumRanges - 1; ++i) {
        char key[40];
        std::snprintf(key, sizeof key, "MilitarRange%dRewarded", ladder[i].level);
        if (!SDCloudUserDefaults::getBoolForKey(key)) return &ladder[i];
    }
    return &ladder[kNumRanges - 1];
}

void MilitarRange::loadOldData(const engine::ValueMap& oldData) {
    bool changed = false;
    for (const auto& [key, value] : oldData) {
        const size_t at = key.find("MilitarRange");
        if (at == std::string::npos || key.find("Rewarded", at) == std::string::npos) continue;
        if (SDCloudUserDefaults::getBoolForKey(key)) continue;
        SDCloudUserDefaults::setBoolForKey(value.asBool(), key);
        changed = true;
    }
    if (changed) SDCloudUserDefaults::synchronize();
}
