#include "career/MissionLayer.h"

#include <new>

#include "career/MissionForm.h"
#include "engine/events/TouchListener.h"

MissionLayer* MissionLayer::create() {
    return engine::createRef(new (std::nothrow) MissionLayer());
}

MissionLayer::~MissionLayer() = default;

bool MissionLayer::init() {
    if (!AutoRemoveLayerColor::init()) return false;
    MissionForm* form = MissionForm::create(true, true, 0.0f);
    if (!form) return false;
    const engine::Size size = getContentSize();
    form->setPosition(0.5f * size.width, 0.5f * size.height);
    addChild(form, 0, kFormTag);
    return true;
}

MissionForm* MissionLayer::getForm() const {
    return dynamic_cast<MissionForm*>(getChildByTag(kFormTag));
}
