/*
 * Lists the texture sheets a level type needs, as bare names without folder or extension. It is a
 * plain lookup that builds a new list on each call. The theme rows in SceneryThemes.cpp carry the
 * same names, so a sheet added or renamed here has to change there as well.
 */
#include "play/scenery/LevelParallaxLayer.h"

std::vector<std::string> LevelParallaxLayer::getTextureNames(LevelType type) {
    switch (type) {
    case LevelType::Entry:
        return {"levelEntry01", "levelEntry02", "levelEntry03"};
    case LevelType::Jungle:
        return {"levelJungle01", "levelJungle02-1", "levelJungle02-2", "levelJungle02-3", "levelJungle03"};
    case LevelType::Volcano:
        return {"levelVolcano01", "levelVolcano02-1", "levelVolcano02-2", "levelVolcano03"};
    case LevelType::Snow:
        return {"levelSnow01", "levelSnow02-1", "levelSnow02-2", "levelSnow02-3", "levelSnow03"};
    case LevelType::Tempest:
        return {"levelTempest01", "levelTempest02"};
    case LevelType::Sunset:
        return {"levelSunset01", "levelSunset02-1", "levelSunset02-2", "levelSunset02-3", "levelSunset03"};
    case LevelType::Japan:
        return {"levelJapan01", "levelJapan02-1", "levelJapan02-2", "levelJapan03"};
    case LevelType::Chaos:
        return {"levelChaos01", "levelChaos02-1", "levelChaos02-2", "levelChaos03"};
    case LevelType::Carnival:
        return {"levelCarnival01", "levelCarnival02"};
    case LevelType::StPatrick:
        return {"levelStPatrick01", "levelStPatrick02"};
    case LevelType::FourthOfJuly:
        return {"level4thJuly01", "level4thJuly02"};
    case LevelType::China:
        return {"levelChina01", "levelChina02-1", "levelChina02-2", "levelChina03"};
    case LevelType::Egypt:
        return {"levelEgypt01", "levelEgypt02", "levelEgypt03"};
    // The one type here with a single sheet, whose name does not follow the type's.
    case LevelType::Cave:
        return {"levelTransition"};
    // A type without a case gets an empty list, not an error.
    default:
        return {};
    }
}
