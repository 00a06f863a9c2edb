/*
 * Drives menus and colour layers from the outside: touches go in through the view, and the tests
 * read back which items fired, which images show and what the renderer recorded. Each touch runs
 * through the event dispatcher to the menus in the running scene, and one that no menu claims
 * falls to a listener on a node kept far behind them. Two records therefore describe the outcome
 * of a tap: the names of the fired items and the count of touches that fell through. Most items
 * are plain sized nodes, so hit areas can be worked out by hand. The last tests leave touches
 * aside and check the defaults and the recorded quad of a colour layer.
 */
#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

// A plain node of a given size stands in for an image.
Node* image(float w, float h, const std::string& name) {
    // The name has no effect on behaviour; it lets a test tell by name which of an item's images
    // is visible.
    Node* node = Node::create();
    node->setContentSize(Size(w, h));
    node->setName(name);
    return node;
}

class MenuTest : public EngineTest {
protected:
    // The base set-up comes first, then a running scene, because the listener added at the end is
    // tied to a node that must already be on the stage to receive touches.
    void SetUp() override {
        EngineTest::SetUp();
        _scene = Scene::create();
        Director::getInstance()->runWithScene(_scene);
        // Records whatever the menus let through.
        _below = Node::create();
        // Tests add their menus at the default z of 0, so at -10 this node lies behind them and
        // its listener is asked after theirs.
        _scene->addChild(_below, -10);
        auto* listener = TouchListener::create();
        listener->setSwallowTouches(true);
        // The count goes up just once per touch, at its start. A count of 0 after a tap therefore
        // means that something in front claimed and swallowed it.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++belowBegan;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addListener(listener, _below);
    }

    Scene* scene() { return _scene; }

    // An item of 40 x 20 centred on (x, y) in world points; taps are counted by name.
    MenuItemSprite* makeItem(const std::string& name, float x = 100, float y = 100) {
        // The name is captured by value, since the callback runs long after the parameter is gone.
        // Both images have the same size, so pressing an item doesn't change what it covers.
        auto* item =
            MenuItemSprite::create(image(40, 20, name + ".normal"), image(40, 20, name + ".selected"),
                                   [this, name](Ref*) { activated.push_back(name); });
        item->setName(name);
        item->setPosition(x, y);
        return item;
    }

public:
    // World points (y up) to the view points the host injects (y down).
    static Vec2 viewAt(float x, float y) { return {x, 768.0f - y}; }
    // These helpers are public because the tables of touch paths call them through a MenuTest
    // pointer, which protected access would not allow from a derived test class. The point is
    // flipped against the window height of 768: world (100, 90) goes in as view (100, 678). Calls
    // with the same id belong to one touch, so begin, move and end need no handle passed between
    // them.
    void begin(float x, float y, int id = 0) { view()->injectTouchBegan(id, viewAt(x, y)); }
    void move(float x, float y, int id = 0) { view()->injectTouchMoved(id, viewAt(x, y)); }
    void end(float x, float y, int id = 0) { view()->injectTouchEnded(id, viewAt(x, y)); }
    void cancel(float x, float y, int id = 0) { view()->injectTouchCancelled(id, viewAt(x, y)); }
    // There is no move between the two, so an item has to fire from the begin and the end alone.
    void tap(float x, float y) {
        begin(x, y);
        end(x, y);
    }

    // Names in the order the items fired. Tests with several taps let it grow and compare the
    // whole history.
    std::vector<std::string> activated;
    int belowBegan = 0;

private:
    // Plain pointers are enough: the director keeps the running scene, and the scene keeps the
    // node below.
    Scene* _scene = nullptr;
    Node* _below = nullptr;
};

using Names = std::vector<std::string>;

// The menu covers the whole window rather than its items, and it ignores its anchor, so item
// positions inside it equal world points as long as its parents are not moved.
TEST_F(MenuTest, AMenuIsAWindowSizedLayerAtTheOrigin) {
    Menu* menu = Menu::create(makeItem("a"), makeItem("b"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getContentSize(), Size(1024, 768));
    EXPECT_EQ(menu->getPosition(), Vec2::ZERO);
    EXPECT_TRUE(menu->isIgnoreAnchorForPosition());
    EXPECT_EQ(menu->getChildrenCount(), 2u);
    ASSERT_NE(menu->getTouchListener(), nullptr);
    EXPECT_TRUE(menu->getTouchListener()->isSwallowTouches());
}

// Each row changes one condition and taps once. The untouched item is 40 x 20 around (100, 100),
// so it covers x 80..120 and y 90..110; the corner (80, 90) still counts as inside and x 79.5 does
// not. At scale 2 it covers x 60..140 and y 80..120, which puts (60, 80) on the new corner.
TEST_F(MenuTest, ClaimsOnlyWhenEnabledShownAndOverAnEnabledVisibleItem) {
    struct Case {
        const char* what;
        // Runs after the menu is on the stage, so a row also shows that a later change of state
        // takes effect on the next touch.
        std::function<void(Node* holder, Menu* menu, MenuItem* item)> setUp;
        float x, y;
        bool claims;
    };
    const Case cases[] = {
        {"plain tap", [](Node*, Menu*, MenuItem*) {}, 100, 100, true},
        {"on the corner edge", [](Node*, Menu*, MenuItem*) {}, 80, 90, true},
        {"just outside", [](Node*, Menu*, MenuItem*) {}, 79.5f, 100, false},
        {"item at opacity 0", [](Node*, Menu*, MenuItem* i) { i->setOpacity(0); }, 100, 100, true},
        {"item hidden", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }, 100, 100, false},
        {"item disabled", [](Node*, Menu*, MenuItem* i) { i->setEnabled(false); }, 100, 100, false},
        {"menu disabled", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }, 100, 100, false},
        {"menu hidden", [](Node*, Menu* m, MenuItem*) { m->setVisible(false); }, 100, 100, false},
        {"ancestor hidden", [](Node* h, Menu*, MenuItem*) { h->setVisible(false); }, 100, 100, false},
        {"item scaled up reaches further", [](Node*, Menu*, MenuItem* i) { i->setScale(2); }, 60, 80, true},
        {"holder moved, touch follows", [](Node* h, Menu*, MenuItem*) { h->setPosition(50, 0); }, 150, 100,
         true},
        {"holder moved, old place empty", [](Node* h, Menu*, MenuItem*) { h->setPosition(50, 0); }, 100, 100,
         false},
    };
    for (const Case& c : cases) {
        // Every row gets its own holder, menu and item, and the holder is removed at the end. A
        // menu left over from an earlier row could otherwise claim the tap meant for the next one.
        Node* holder = Node::create();
        scene()->addChild(holder);
        MenuItemSprite* item = makeItem("a");
        Menu* menu = Menu::create(item);
        holder->addChild(menu);
        c.setUp(holder, menu, item);
        activated.clear();
        belowBegan = 0;
        tap(c.x, c.y);
        // Both records are checked because they can fail separately: an item could fire without
        // swallowing the touch, or swallow it without firing.
        EXPECT_EQ(belowBegan, c.claims ? 0 : 1) << c.what;
        EXPECT_EQ(activated, c.claims ? Names{"a"} : Names{}) << c.what;
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, TheItemFiresOnlyWhenTheTouchEndsInsideTheSelectedItem) {
    struct Case {
        const char* what;
        // Receives the fixture as a pointer, so that the captureless functions in the table can
        // inject touches.
        std::function<void(MenuTest*)> path;
        Names expected;
    };
    // a spans x 80..120, b spans x 180..220, both y 90..110.
    const Case cases[] = {
        {"tap", [](MenuTest* t) { t->tap(100, 100); }, {"a"}},
        {"out and ended outside",
         [](MenuTest* t) {
             t->begin(100, 100);
             t->move(150, 100);
             t->end(150, 100);
         },
         {}},
        {"out and back in",
         [](MenuTest* t) {
             t->begin(100, 100);
             t->move(150, 100);
             t->move(110, 95);
             t->end(110, 95);
         },
         {"a"}},
        {"slid onto the other item",
         [](MenuTest* t) {
             t->begin(100, 100);
             t->move(200, 100);
             t->end(200, 100);
         },
         {"b"}},
        {"ended inside without a move",
         [](MenuTest* t) {
             t->begin(100, 100);
             // (119, 109) is just inside the far corner (120, 110). The end is tested at its own
             // point, not at the point where the touch began.
             t->end(119, 109);
         },
         {"a"}},
        {"ended over the other item without a move",
         [](MenuTest* t) {
             t->begin(100, 100);
             // The end does not select anything. Item a is still the selected one and (200, 100)
             // lies outside it, while b was not selected by any move, so neither fires.
             t->end(200, 100);
         },
         {}},
        {"cancelled",
         [](MenuTest* t) {
             t->begin(100, 100);
             // The cancel comes at a point inside the selected item, where an end would have fired
             // it.
             t->cancel(100, 100);
         },
         {}},
    };
    // All rows share these items and this menu, so the checks after each path matter twice: a
    // selection or a tracked touch left behind would also spoil the rows that follow.
    MenuItemSprite* a = makeItem("a", 100, 100);
    MenuItemSprite* b = makeItem("b", 200, 100);
    Menu* menu = Menu::create(a, b);
    scene()->addChild(menu);
    for (const Case& c : cases) {
        activated.clear();
        c.path(this);
        EXPECT_EQ(activated, c.expected) << c.what;
        EXPECT_FALSE(a->isSelected()) << c.what;
        EXPECT_FALSE(b->isSelected()) << c.what;
        EXPECT_FALSE(menu->isTrackingTouch()) << c.what;
    }
}

TEST_F(MenuTest, MovedReselectsTheItemUnderTheFinger) {
    MenuItemSprite* a = makeItem("a", 100, 100);
    MenuItemSprite* b = makeItem("b", 200, 100);
    Menu* menu = Menu::create(a, b);
    scene()->addChild(menu);
    // Pressing swaps the images at once, before any move or end.
    begin(100, 100);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    move(200, 100);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(b->isSelected());
    // x 150 lies in the gap between a, which ends at 120, and b, which starts at 180. The menu
    // keeps following the touch with nothing selected.
    move(150, 100);
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    end(150, 100);
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, TheTopMostItemWins) {
    MenuItemSprite* first = makeItem("first", 100, 100);
    MenuItemSprite* second = makeItem("second", 110, 100); // overlaps x 90..120
    Menu* menu = Menu::create(first, second);
    scene()->addChild(menu);
    // x 105 is inside both items. They share z 0, so the one added later lies on top and wins.
    tap(105, 100);
    EXPECT_EQ(activated, (Names{"second"}));
    // Raising the z reorders the children, and the next touch follows the new order without the
    // menu being told.
    first->setLocalZOrder(1);
    tap(105, 100);
    EXPECT_EQ(activated, (Names{"second", "first"}));
    first->setVisible(false); // hidden items fall through to the next
    tap(105, 100);
    EXPECT_EQ(activated, (Names{"second", "first", "second"}));
}

TEST_F(MenuTest, AMenuAboveSwallowsAndAMenuBelowSeesNothing) {
    Menu* lower = Menu::create(makeItem("lower"));
    Menu* upper = Menu::create(makeItem("upper"));
    // Both menus have an item at the same place and the same z, so the order of adding decides
    // which menu is asked first.
    scene()->addChild(lower);
    scene()->addChild(upper);
    tap(100, 100);
    EXPECT_EQ(activated, (Names{"upper"}));
    upper->setVisible(false);
    tap(100, 100);
    EXPECT_EQ(activated, (Names{"upper", "lower"}));
    // Each of the two taps was claimed by one of the menus, so nothing reached the node behind
    // them.
    EXPECT_EQ(belowBegan, 0);
}

TEST_F(MenuTest, ACallbackMayRemoveItsItemAndMenu) {
    MenuItemSprite* item = makeItem("a");
    Menu* menu = Menu::create(item);
    scene()->addChild(menu);
    Ref* sender = nullptr;
    // Capturing locals by reference works here because the callback runs inside the tap, before it
    // returns.
    item->setCallback([&](Ref* s) {
        sender = s;
        menu->removeFromParent(); // the scene held the last reference
        // The callback now clears itself while it is still running, yet the next line uses the
        // sender and a captured pointer. Both the item and the running function must therefore
        // outlive their removal until the callback returns.
        static_cast<MenuItem*>(s)->setCallback(nullptr);
        activated.push_back(static_cast<Node*>(s)->getName());
    });
    tap(100, 100);
    EXPECT_EQ(sender, item);
    EXPECT_EQ(activated, (Names{"a"}));
    // After the drain nothing keeps the removed menu alive, so the second tap finds no menu and
    // reaches the node below. The first tap was claimed, hence a count of 1.
    Director::getInstance()->drainAutoreleasePool();
    tap(100, 100);
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(MenuTest, AnItemRemovedWhileHeldDoesNotFire) {
    MenuItemSprite* item = makeItem("a");
    Menu* menu = Menu::create(item);
    scene()->addChild(menu);
    begin(100, 100);
    item->removeFromParent();
    // Without the drain the autorelease pool could still hold the item, and a menu that kept a
    // bare pointer to it would go unnoticed.
    Director::getInstance()->drainAutoreleasePool();
    end(100, 100);
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuTest, LeavingTheStageOrBeingPausedMidTouchLeavesTheMenuUsable) {
    MenuItemSprite* item = makeItem("a");
    Menu* menu = Menu::create(item);
    scene()->addChild(menu);
    // The extra reference keeps the menu alive while it is off the stage, so it can be added back.
    RefPtr<Menu> hold(menu);

    begin(100, 100);
    // The touch is still down. Leaving the stage has to unselect the item by itself, because the
    // end that follows no longer reaches the menu.
    menu->removeFromParent(false);
    EXPECT_FALSE(item->isSelected());
    end(100, 100);
    scene()->addChild(menu);

    begin(100, 100);
    menu->pause(); // the claim is dropped: no end will come
    end(100, 100);
    menu->resume();
    tap(100, 100);
    // Three touches began on the item, but the first two were broken off, so its name appears
    // once.
    EXPECT_EQ(activated, (Names{"a"}));
}

TEST_F(MenuTest, ForwardedTouchesWorkWithTheMenusListenerPaused) {
    MenuItemSprite* item = makeItem("a");
    Menu* menu = Menu::create(item);
    scene()->addChild(menu);
    Director::getInstance()->getEventDispatcher()->pauseListenersForNode(menu, true);
    // A touch built by hand goes straight to the menu's handlers, past the dispatcher. The 768 is
    // the window height used to turn the view point back into a world point.
    RefPtr<Touch> touch(Touch::create(4, viewAt(100, 100), 768));
    EXPECT_TRUE(menu->onTouchBegan(touch.get(), nullptr));
    touch->moveTo(viewAt(101, 101), 768);
    // No moved call was forwarded. The end reads the touch's new point (101, 101), which is still
    // inside the item.
    menu->onTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(activated, (Names{"a"}));
    tap(100, 100); // the menu's own listener is paused
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(MenuTest, SpriteItemsShowTheImageOfTheirState) {
    Node* normal = image(40, 20, "n");
    Node* selected = image(30, 10, "s");
    Node* disabled = image(50, 30, "d");
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    ASSERT_NE(item, nullptr);
    // Joins the names of all visible children, so a single letter also proves that the other
    // images are hidden.
    auto shown = [&] {
        std::string names;
        for (Node* child : item->getChildren())
            if (child->isVisible()) names += child->getName();
        return names;
    };
    EXPECT_EQ(shown(), "n");
    item->selected();
    EXPECT_EQ(shown(), "s");
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "d");
    // The item is still disabled here. Removing the image for that state must bring another one
    // forward at once, or the item would show nothing.
    item->setDisabledImage(nullptr);
    EXPECT_EQ(shown(), "n"); // no disabled image: the normal one
    EXPECT_EQ(item->getChildrenCount(), 2u);

    // The normal image is the one part an item cannot do without: creation returns null and logs
    // the reason.
    EXPECT_EQ(MenuItemSprite::create(nullptr, selected), nullptr);
    EXPECT_TRUE(logContains("no normal image"));
}

TEST_F(MenuTest, SpriteItemsTakeTheirSizeFromTheNormalImage) {
    // The selected image is larger on purpose; its 60 x 60 must not influence the size of the
    // item.
    MenuItemSprite* item = MenuItemSprite::create(image(40, 20, "n"), image(60, 60, "s"));
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_EQ(item->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    item->setNormalImage(image(70, 30, "n2"));
    EXPECT_EQ(item->getContentSize(), Size(70, 30));
    // The new image replaced the old one instead of joining it.
    EXPECT_EQ(item->getChildrenCount(), 2u);

    // A larger touch area leaves the images at the item's origin.
    item->setContentSize(Size(100, 30));
    EXPECT_EQ(item->getNormalImage()->getPosition(), Vec2::ZERO);
    EXPECT_EQ(item->getNormalImage()->getAnchorPoint(), Vec2::ZERO);
    item->setPosition(200, 200);
    item->setCallback([this](Ref*) { activated.push_back("wide"); });
    scene()->addChild(Menu::create(item));
    // The item is centred on x 200 and 100 wide, so it starts at 150. The 70 wide image sits at
    // that origin and ends at 220, which leaves 245 on bare touch area.
    tap(245, 200); // inside the new area (x 150..250), beyond the image
    EXPECT_EQ(activated, (Names{"wide"}));
}

TEST_F(MenuTest, ItemsPassColourAndOpacityToTheirImages) {
    Node* normal = image(40, 20, "n");
    Node* invisible = image(40, 20, "s");
    invisible->setOpacity(0); // a see-through pressed image stays see-through
    MenuItemSprite* item = MenuItemSprite::create(normal, invisible);
    item->setOpacity(128);
    item->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(normal->getDisplayedOpacity(), 128);
    EXPECT_EQ(normal->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(invisible->getDisplayedOpacity(), 0);
    Node* later = image(10, 10, "later");
    // The opacity was set before this image existed, so it has to be taken over when the image is
    // attached.
    item->setDisabledImage(later);
    EXPECT_EQ(later->getDisplayedOpacity(), 128);

    Node* text = image(30, 12, "text");
    MenuItemLabel* labelItem = MenuItemLabel::create(text);
    ASSERT_NE(labelItem, nullptr);
    EXPECT_EQ(labelItem->getContentSize(), Size(30, 12));
    labelItem->setOpacity(51);
    EXPECT_EQ(text->getDisplayedOpacity(), 51);
    EXPECT_EQ(MenuItemLabel::create(nullptr), nullptr);
}

TEST_F(MenuTest, APopUpClosesOnATapItsButtonsDoNotTake) {
    // A dimmed pop-up: a colour layer that claims every touch while visible and closes on
    // the end, with a menu of its own content above it.
    LayerColor* popUp = LayerColor::create(Color4B(0, 0, 0, 150));
    scene()->addChild(popUp);
    // Stands for the closing itself; counting shows which touches the pop-up got to handle to
    // their end.
    int closes = 0;
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [popUp](Touch*, Event*) { return popUp->isVisible(); };
    listener->onTouchEnded = [&closes](Touch*, Event*) { ++closes; };
    Director::getInstance()->getEventDispatcher()->addListener(listener, popUp);
    // The menu is a child of the pop-up and so lies above it. Its listener is asked first and
    // leaves the pop-up the touches it does not claim.
    popUp->addChild(Menu::create(makeItem("ok")));

    tap(100, 100); // the button takes it
    EXPECT_EQ(activated, (Names{"ok"}));
    EXPECT_EQ(closes, 0);

    // The pop-up claimed this touch at its start, so the move and the end stay with it even though
    // they pass over the button.
    begin(500, 500); // on the dimmed area, lifted over the button
    move(100, 100);
    end(100, 100);
    EXPECT_EQ(activated, (Names{"ok"}));
    EXPECT_EQ(closes, 1);

    popUp->setVisible(false); // neither the pop-up nor its menu takes anything now
    tap(100, 100);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(MenuTest, ImageItemsAreMadeFromFrameNames) {
    auto* frames = SpriteFrameCache::getInstance();
    // The frames go into the cache under the names that the item is then created from.
    frames->addSpriteFrame(SpriteFrame::create("noArt.png", Rect(0, 0, 40, 20)), "play.png");
    frames->addSpriteFrame(SpriteFrame::create("noArt.png", Rect(0, 0, 40, 20)), "playOn.png");
    MenuItemImage* item =
        MenuItemImage::create("play.png", "playOn.png", [this](Ref*) { activated.push_back("play"); });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    ASSERT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    item->setPosition(100, 100);
    scene()->addChild(Menu::create(item));
    begin(100, 100);
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    end(100, 100);
    EXPECT_EQ(activated, (Names{"play"}));

    EXPECT_EQ(MenuItemImage::create("nowhere.png", "playOn.png"), nullptr);
    EXPECT_TRUE(logContains("nowhere.png"));
    // A missing pressed image is tolerated, unlike a missing normal one: the item is created
    // without it and the name is logged.
    MenuItemImage* noPressed = MenuItemImage::create("play.png", "gone.png");
    ASSERT_NE(noPressed, nullptr);
    EXPECT_EQ(noPressed->getSelectedImage(), nullptr);
    EXPECT_TRUE(logContains("gone.png"));
}

// --- Colour layers ---------------------------------------------------------------------------

TEST_F(MenuTest, AColourLayerIsBlackTransparentAndWindowSizedByDefault) {
    LayerColor* veil = LayerColor::create();
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getContentSize(), Size(1024, 768));
    EXPECT_EQ(veil->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(veil->getOpacity(), 0);
    EXPECT_EQ(veil->getBlendFunc(), kAlphaNonPremultiplied);
    // The negative height is raised to 0, while the alpha of the given colour becomes the layer's
    // opacity.
    LayerColor* panel = LayerColor::create(Color4B(10, 20, 30, 40), 200, -5);
    EXPECT_EQ(panel->getContentSize(), Size(200, 0));
    EXPECT_EQ(panel->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(panel->getOpacity(), 40);
}

TEST_F(MenuTest, AColourLayerDrawsOneFlatQuadWithItsBlend) {
    LayerColor* flash = LayerColor::create(Color4B(255, 255, 255, 0), 100, 50);
    flash->setPosition(10, 20);
    flash->setBlendFunc(kAdditive);
    flash->setOpacity(150);
    flash->setTag(7);
    scene()->addChild(flash);
    // Drawing happens within a frame, so the recorded entries exist after a step.
    step();
    const RecordedFrame& frame = Director::getInstance()->getRenderer()->getLastFrame();
    ASSERT_EQ(frame.count("LayerColor"), 1u);
    const DrawEntry* entry = frame.find("LayerColor");
    EXPECT_EQ(entry->kind, DrawKind::Quad);
    EXPECT_TRUE(entry->textureKey.empty());
    EXPECT_EQ(entry->texture, nullptr);
    EXPECT_EQ(entry->blend, kAdditive);
    EXPECT_EQ(entry->sourceTag, 7);
    // The quad starts exactly at the layer's position, so the anchor does not shift it by half its
    // size.
    EXPECT_EQ(entry->getBounds(), Rect(10, 20, 100, 50));
    ASSERT_EQ(entry->vertices.size(), 4u);
    for (const Vertex& v : entry->vertices)
        EXPECT_EQ(v.color, Color4B(255, 255, 255, 150));

    flash->setColor(Color3B(255, 0, 0));
    flash->setOpacity(30);
    // A second frame shows that the colours of the vertices are not kept from the first. The
    // opacity goes into the alpha alone and leaves the red at 255.
    step();
    for (const Vertex& v :
         Director::getInstance()->getRenderer()->getLastFrame().find("LayerColor")->vertices)
        EXPECT_EQ(v.color, Color4B(255, 0, 0, 30));
}

} // namespace
