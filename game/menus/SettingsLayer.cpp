/*
 * Centres the settings panel in a dimmed pop-up; init() still succeeds when the panel cannot be
 * made.
 */
#include "menus/SettingsLayer.h"

#include "engine/events/TouchListener.h"
#include "menus/SettingsNode.h"

bool SettingsLayer::init() {
    if (!AutoRemoveLayerColor::init()) return false;
    if (SettingsNode* panel = SettingsNode::create()) {
        panel->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        addChild(panel);
    }
    return true;
}
