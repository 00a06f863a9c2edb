#include "player/VehicleRider.h"

#include "engine/Director.h"
#include "play/GameScene.h"

namespace {
constexpr int kGameLayerTag = 1; // the play layer, child of the play scene
}

RiderStage* RiderStage::find() {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    return scene ? dynamic_cast<RiderStage*>(scene->getChildByTag(kGameLayerTag)) : nullptr;
}
