#include "online/CountrySelectionLayer.h"

#include "engine/events/TouchListener.h"

bool CountrySelectionLayer::init() {
    return AutoRemoveLayerColor::init();
}
