/*
 * Runs an empty scene whose keyboard listener hands each release of the back key to
 * AndroidBackButtonDelegate::propagate, with that scene as the root.
 */
#include "common/BackKeyScene.h"

#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"
#include "engine/events/KeyboardListener.h"
#include "engine/scene/Scene.h"

engine::Scene* runBackKeyScene() {
    engine::Scene* scene = engine::Scene::create();
    auto* keys = engine::KeyboardListener::create();
    // The scene is captured as a plain pointer, which does not keep it alive.
    keys->onKeyReleased = [scene](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) AndroidBackButtonDelegate::propagate(scene);
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(keys, scene);
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}
