/*
 * Puts the engine's node types together in one scene: colour layers, bobbing buoys, a boat, two
 * labels and a particle fountain. createDemoScene is the way in, and the two helpers before it
 * make the buoy's texture and the particle settings in code. A node is added only when its create
 * call gave one, so a piece that fails leaves a gap and the rest still goes in. Positions are
 * shares of the window size, so the layout follows --window.
 */
#include "DemoScene.h"

#include <vector>

#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;

namespace host {
namespace {

// A small picture made in memory, so the demo needs no art file.
Texture* makeBuoyTexture() {
    const int size = 64;
    std::vector<uint8_t> rgba(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int dx = x - size / 2, dy = y - size / 2;
            // A disc of radius 30 about (32, 32), two pixels short of the picture's edge. On the
            // middle row x = 3 is inside (29 * 29 = 841 < 900) and x = 2 is not (900 < 900 fails).
            bool inside = dx * dx + dy * dy < (size / 2 - 2) * (size / 2 - 2);
            // Bands eight rows high: rows 0 to 7 take the red, 8 to 15 the near-white, and so on.
            bool stripe = (y / 8) % 2 == 0;
            uint8_t* p = &rgba[(y * size + x) * 4];
            p[0] = stripe ? 230 : 250;
            p[1] = stripe ? 60 : 250;
            p[2] = stripe ? 40 : 250;
            p[3] = inside ? 255 : 0;
        }
    }
    Image* image = Image::create();
    if (!image || !image->initWithRawData(rgba.data(), size, size)) return nullptr;
    return Director::getInstance()->getTextureCache()->addImage(image, "host.demo.buoy");
}

ValueMap sparkDefinition() {
    ValueMap d;
    d["duration"] = Value(-1.0);
    d["totalParticles"] = Value(120);
    d["life"] = Value(1.4);
    d["lifeVariance"] = Value(0.4);
    d["angle"] = Value(90.0);
    d["angleVariance"] = Value(25.0);
    d["speed"] = Value(180.0);
    d["speedVariance"] = Value(40.0);
    d["gravity"] = Value("{0,-220}");
    d["startSize"] = Value(14.0);
    d["endSize"] = Value(4.0);
    d["startColor"] = Value(ValueVector{Value(1.0), Value(0.9), Value(0.4), Value(1.0)});
    // The end colour's alpha is 0, so a spark fades out as it reddens instead of vanishing at full
    // strength.
    d["endColor"] = Value(ValueVector{Value(1.0), Value(0.3), Value(0.1), Value(0.0)});
    d["blendAdditive"] = Value(true);
    return d;
}

} // namespace

Scene* createDemoScene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    Size win = Director::getInstance()->getWindowSize();

    // The z orders stack the scene whatever the order of the calls: sky -2, sea -1, buoys 1, boat
    // and sparks 2, labels 3.
    if (auto* sky = LayerColor::create(Color4B(70, 140, 210, 255))) scene->addChild(sky, -2);
    if (auto* sea = LayerColor::create(Color4B(20, 70, 140, 255), win.width, win.height * 0.35f))
        scene->addChild(sea, -1);

    if (Texture* buoy = makeBuoyTexture()) {
        for (int i = 0; i < 5; ++i) {
            Sprite* s = Sprite::createWithTexture(buoy);
            if (!s) continue;
            // Five buoys at 0.15, 0.32, 0.49, 0.66 and 0.83 of the width. Their height is the sea
            // layer's 0.35, which sets them on the waterline; change both together.
            s->setPosition(win.width * (0.15f + 0.17f * i), win.height * 0.35f);
            // The two moves cancel out (12 up, 12 down), so a buoy comes back to its place every
            // 1.2 seconds and does not drift.
            s->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.6f, Vec2(0, 12)), MoveBy::create(0.6f, Vec2(0, -12)))));
            scene->addChild(s, 1);
        }
    }

    // A frame whose art is not drawn yet shows as a labelled placeholder of its size.
    if (auto* frame = SpriteFrame::create("sprites/SD/vehicleBoat.png", Rect(0, 0, 220, 110))) {
        if (auto* boat = Sprite::createWithSpriteFrame(frame)) {
            boat->setPosition(win.width * 0.5f, win.height * 0.42f);
            scene->addChild(boat, 2);
        }
    }

    if (auto* title = Label::createWithBitmapFont("fontLarge.fnt", "skerrin", TextHAlignment::Center)) {
        title->setPosition(win.width * 0.5f, win.height * 0.82f);
        title->enableShadow(Color4B(0, 0, 0, 160), Size(3, -3), 0);
        scene->addChild(title, 3);
    }
    if (auto* caption = Label::createWithBitmapFont(
            "fontSmall.fnt", "engine demo: layers, sprites, labels, particles", TextHAlignment::Center)) {
        caption->setPosition(win.width * 0.5f, win.height * 0.72f);
        scene->addChild(caption, 3);
    }

    if (auto* sparks = ParticleSystem::create(sparkDefinition())) {
        sparks->setPosition(win.width * 0.5f, win.height * 0.35f);
        scene->addChild(sparks, 2);
    }
    return scene;
}

} // namespace host
