#pragma once
// The run HUD on a real play scene: the scene built and running in run mode with its play layer
// driven by hand (so the run state changes only where a test changes it), the HUD's sheets
// registered, and a few ways to look at what the HUD shows.
#include <string>

#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "engine/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/GUILayer.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

class HudTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const char* sheet : {"gui.plist", "nextScore.plist", "entity.plist", "avatarPreview1.plist"})
            SpriteFrameCacheHelper::addSpriteFramesWithFile(sheet, false);
        for (int i = 1; i <= 66; ++i)
            SpriteFrameCacheHelper::addSpriteFramesWithFile("mission" + std::to_string(i) + ".plist", false);
        GameManager::getInstance()->setTutorialDone(true);
    }

    void startScene(int players = 1) {
        scene = GameScene::create(true, players, false, nullptr);
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        scene->loadScene();
        state = scene->getGameState();
        hud = scene->getGUILayer();
        ASSERT_NE(hud, nullptr);
        if (GameLayer* layer = scene->getGameLayer()) layer->unscheduleUpdate();
    }

    engine::Node* panelChild(int player, int tag) const {
        engine::Node* panel = hud->getPanel(player);
        return panel ? panel->getChildByTag(tag) : nullptr;
    }
    engine::Label* label(int player, int tag) const {
        return dynamic_cast<engine::Label*>(panelChild(player, tag));
    }
    // The text of five digit labels from the first tag.
    std::string digits(int firstTag) const {
        std::string text;
        for (int tag = firstTag; tag < firstTag + 5; ++tag)
            text += label(1, tag)->getString();
        return text;
    }
    // The HUD's children of a type, drawn from one frame (letters, icons, banners).
    template <typename T> std::vector<T*> childrenOfType() const {
        std::vector<T*> found;
        for (engine::Node* child : hud->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
    bool hasBanner(const std::string& text) const {
        for (engine::Label* banner : childrenOfType<engine::Label>())
            if (banner->getString() == text) return true;
        return false;
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    static size_t countPlays(const std::string& file) {
        size_t n = 0;
        for (const auto& entry : engine::AudioEngine::getLog())
            n += entry.call == "play" && entry.file == file;
        return n;
    }
    // Where a node of the HUD's tree stands in the HUD's space.
    engine::Vec2 inHud(const engine::Node* node) const {
        return hud->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
    }

    GameScene* scene = nullptr;
    GameState* state = nullptr;
    GUILayer* hud = nullptr;
};
