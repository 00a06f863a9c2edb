#include "online/CountrySelectionLayer.h"

#include "engine/events/TouchListener.h"
#include "online/CountrySelectionForm.h"

bool CountrySelectionLayer::init() {
    if (!AutoRemoveLayerColor::init()) return false;
    if (CountrySelectionForm* form = CountrySelectionForm::create()) {
        form->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        addChild(form);
    }
    return true;
}
