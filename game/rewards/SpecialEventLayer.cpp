/*
 * Removes one stored flag, then synchronizes the defaults that held it.
 */
#include "rewards/SpecialEventLayer.h"

#include "core/profile/SDCloudUserDefaults.h"

void SpecialEventLayer::reset() {
    SDCloudUserDefaults::removeObjectForKey("SpecialEventCoast");
    SDCloudUserDefaults::synchronize();
}
