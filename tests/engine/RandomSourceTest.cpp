// The game replays rand() draws value by value, so nothing the engine does may take a draw
// from the C library's sequence.
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/LayoutReader.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RandomSourceTest : public EngineTest {};

// Moves the rand() sequence on by n, so the caller has to seed again to return to the start.
std::vector<int> draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::rand());
    return out;
}

// One body, "box", with a polygon and a circle, so that both kinds of fixture are built. The same
// text also serves as the plist that is written and read back.
const char kShapes[] = R"(<plist><dict><key>bodies</key><dict>
  <key>box</key><dict><key>fixtures</key><array>
    <dict><key>type</key><string>polygon</string><key>points</key>
      <array><string>{0,0}</string><string>{1,0}</string><string>{1,1}</string></array></dict>
    <dict><key>type</key><string>circle</string><key>radius</key><real>0.5</real></dict>
  </array></dict>
</dict></dict></plist>)";

// The frames it names come from form.plist, so that sheet has to be loaded before this layout is
// read.
const char kLayout[] = R"(<plist><dict><key>root</key><dict><key>children</key><array>
  <dict><key>type</key><string>sprite</string><key>frame</key><string>formBackground.png</string></dict>
  <dict><key>type</key><string>label</string><key>font</key><string>fontSmall.fnt</string>
    <key>text</key><string>wrap these words</string><key>maxWidth</key><real>40</real></dict>
  <dict><key>type</key><string>menu</string><key>children</key><array>
    <dict><key>type</key><string>menuItem</string><key>normal</key><string>formButtonBack.png</string></dict>
  </array></dict>
  <dict><key>type</key><string>layerColor</string><key>color</key>
    <array><integer>1</integer><integer>2</integer><integer>3</integer><integer>4</integer></array></dict>
</array></dict></dict></plist>)";

} // namespace

// Notes the first 16 values for a seed, seeds again, exercises the engine and then draws 16 more.
// If the engine took even one value, the second list would start at the second value and differ.
TEST_F(RandomSourceTest, SheetsLayoutsPlistsShapesAudioActionsAndFramesLeaveRandAlone) {
    const unsigned seed = 977u;
    std::srand(seed);
    const std::vector<int> expected = draws(16);
    // Rewinds the sequence. From here to the final check nothing in the test itself may call
    // rand().
    std::srand(seed);

    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("form.plist");
    // sizeof counts the terminating NUL of the array, so one is taken off to pass just the text.
    Node* layout = LayoutReader::create()->readNodeGraphFromData(kLayout, sizeof(kLayout) - 1);
    ASSERT_NE(layout, nullptr);
    scene->addChild(layout);

    FileUtils* files = FileUtils::getInstance();
    ValueMap map = files->parseValueMap(kShapes, sizeof(kShapes) - 1);
    ASSERT_TRUE(files->writeValueMap(map, "written.plist"));
    EXPECT_FALSE(files->readValueMap(files->getWritablePath() + "written.plist").empty());
    SettingsStore::getInstance()->setFloat("volume", 0.5f);

    ASSERT_TRUE(BodyShapeCache::getInstance()->addShapesWithData(kShapes, sizeof(kShapes) - 1));
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The name must match the key under bodies in kShapes, which was loaded just above.
    EXPECT_TRUE(BodyShapeCache::getInstance()->addFixturesToBody(world.CreateBody(&def), "box"));

    AudioProfile profile{"shots", 2, 0.0};
    // The results of the audio calls are ignored; they are here for the code they run, not for a
    // sound.
    AudioEngine::play("noSuchSound.ogg", false, 1.0f, &profile);
    AudioEngine::preload("noSuchSound.ogg", [](bool) {});

    Sprite* sprite = Sprite::createWithSpriteFrameName("formBackground.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    Vector<SpriteFrame*> frames;
    frames.pushBack(SpriteFrameCache::getInstance()->getSpriteFrameByName("formBackground.png"));
    frames.pushBack(SpriteFrameCache::getInstance()->getSpriteFrameByName("formButtonBack.png"));
    sprite->runAction(
        RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f))));
    // The steps last 0.3 + 0.2 + 0.2 + 0.1 + 0.1 + 0.1 seconds, 1.0 in all, as the spawned pair
    // runs side by side. The frames stepped below must add up to more than that for RemoveSelf to
    // be reached.
    sprite->runAction(
        Sequence::create(EaseElasticOut::create(MoveBy::create(0.3f, Vec2(10, 0))),
                         Spawn::create(JumpBy::create(0.2f, Vec2(5, 5), 10, 2),
                                       BezierBy::create(0.2f, {Vec2(1, 1), Vec2(2, 2), Vec2(3, 0)})),
                         Blink::create(0.2f, 3), EaseBackOut::create(ScaleBy::create(0.1f, 2)),
                         FadeOut::create(0.1f), TintTo::create(0.1f, 9, 9, 9), RemoveSelf::create()));
    auto* listener = CustomEventListener::create("tick", [](CustomEvent*) {});
    Director::getInstance()->getEventDispatcher()->addListener(listener, layout);
    Director::getInstance()->getTextureCache()->addImageAsync("form.png", [](Texture*) {});

    // Actions, events and touches do their work frame by frame, so a draw made during an update
    // would show only after stepping. The touch begins and ends before each step.
    for (int i = 0; i < 90; ++i) {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("tick");
        view()->injectTouchBegan(0, Vec2(100, 100));
        view()->injectTouchEnded(0, Vec2(100, 100));
        step();
    }
    // Comes before the final draws so that clearing the caches is covered by the check as well.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(draws(16), expected);
}
