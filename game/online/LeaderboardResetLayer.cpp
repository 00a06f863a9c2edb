/*
 * Centres the result form in the layer; init still succeeds, without a form, when the form cannot
 * be made.
 */
#include "online/LeaderboardResetLayer.h"

#include "engine/events/TouchListener.h"
#include "online/LeaderboardResetForm.h"

bool LeaderboardResetLayer::init() {
    if (!AutoRemoveLayerColor::init()) return false;
    if (LeaderboardResetForm* form = LeaderboardResetForm::create()) {
        form->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        addChild(form);
    }
    return true;
}
