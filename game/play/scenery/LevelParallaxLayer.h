#pragma once
// The scenery layer of one stage theme. What the play scene and its loaders need of it: the
// sprite sheets each theme draws from, loaded before a stage and released after it.
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "kinds/LevelType.h"

class LevelParallaxLayer : public engine::Layer {
public:
    // Sheet base names (no extension) of the theme, in table order; empty for a value outside
    // 1..14.
    static std::vector<std::string> getTextureNames(LevelType type);
};
