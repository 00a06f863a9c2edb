/*
 * Writes small property-list layouts into a temporary directory, has LayoutReader turn them into
 * node trees, and checks the trees, the log and the parse cache. String builders nest into one
 * another, from single values up to the root dictionary, and the fixture's write() and read()
 * carry the result to disk and back by bare file name. Parsed files stay cached beyond the reader
 * that loaded them, so a test that rewrites a file under the same name sees the new contents after
 * a purge and not before. Two tests also move the finished children into the running scene before
 * checking them.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/LayoutReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

// Anchored to the source directory and not to the temporary resource root that SetUp() installs,
// so labels can load a font that no test has to write.
const std::string kTinyFont = std::string(SKERRIN_SOURCE_DIR) + "/tests/engine/data/tiny.fnt";

// Small builders for hand-written layouts.
std::string key(const std::string& k, const std::string& valueXml) {
    return "<key>" + k + "</key>" + valueXml;
}
std::string str(const std::string& s) {
    return "<string>" + s + "</string>";
}
std::string integer(int i) {
    return "<integer>" + std::to_string(i) + "</integer>";
}
// std::to_string writes six decimals, so 0.5 becomes 0.500000. Finer fractions would be rounded
// before the reader sees them.
std::string real(double d) {
    return "<real>" + std::to_string(d) + "</real>";
}
// Property lists write a boolean as an empty element, not as text inside a tag.
std::string boolean(bool b) {
    return b ? "<true/>" : "<false/>";
}
// Gives the bare array, so it needs a key() around it, as the color entries do.
std::string ints(std::initializer_list<int> values) {
    std::string out = "<array>";
    for (int v : values)
        out += integer(v);
    return out + "</array>";
}
std::string node(const std::string& keys) {
    return "<dict>" + keys + "</dict>";
}
// Unlike ints(), this brings its own key along. The result is joined directly to the other key()
// pairs of a node and must not be wrapped in key() again.
std::string children(std::initializer_list<std::string> nodes) {
    std::string out = "<key>children</key><array>";
    for (const auto& n : nodes)
        out += n;
    return out + "</array>";
}
// The layout's top node sits under the key "root" of an outer dictionary. The malformed-file cases
// below bypass this builder to leave that entry out or give it the wrong type.
std::string plist(const std::string& rootNode) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
           key("root", rootNode) + "</dict></plist>\n";
}

// Points the shared FileUtils at the test's own directory, registers the sprite frames the layouts
// refer to, and keeps a scene running for the tests that need live nodes.
class LayoutReaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils* files = FileUtils::getInstance();
        // FileUtils is shared by the whole process, so the old root and search paths are saved
        // before they are replaced and handed back in TearDown().
        _oldRoot = files->getResourceRoot();
        _oldPaths = files->getSearchPaths();
        files->setResourceRoot(tempDir());
        // write() puts its files into the ccbi folder below the temporary root. With this search
        // path, read() finds them by name alone.
        files->setSearchPaths({"ccbi"});
        // Frames without art: their size is all a layout needs.
        auto* frames = SpriteFrameCache::getInstance();
        // The sizes return as expected values: a button made from these frames measures 40 x 20,
        // and a sprite made from the panel frame 64 x 32.
        frames->addSpriteFrame(SpriteFrame::create("noArt.png", Rect(0, 0, 40, 20)), "button.png");
        frames->addSpriteFrame(SpriteFrame::create("noArt.png", Rect(0, 0, 40, 20)), "buttonOn.png");
        frames->addSpriteFrame(SpriteFrame::create("noArt.png", Rect(0, 0, 64, 32)), "panel.png");
        // A running scene is what makes grafted nodes run and lets an injected touch reach a menu.
        _scene = Scene::create();
        Director::getInstance()->runWithScene(_scene);
    }
    void TearDown() override {
        // The base class is torn down while the temporary root is still set, and the saved
        // settings go back afterwards, so the next test doesn't inherit a root that belonged to
        // this one.
        EngineTest::TearDown();
        FileUtils::getInstance()->setResourceRoot(_oldRoot);
        FileUtils::getInstance()->setSearchPaths(_oldPaths);
    }

    // Replaces a file of the same name, but leaves a parse already cached under that name in
    // place. Binary mode keeps the bytes exactly as built, without newline translation.
    void write(const std::string& name, const std::string& contents) {
        std::filesystem::create_directories(tempDir() + "/ccbi");
        std::ofstream(tempDir() + "/ccbi/" + name, std::ios::binary) << contents;
    }

    // Each call makes a new reader, so a scale never carries over to the next read. The parse
    // cache is not per reader, though, and a second read of the same name may be answered from it.
    // Returns null when the layout can't be read.
    Node* read(const std::string& name, float scale = 1.0f) {
        LayoutReader* reader = LayoutReader::create();
        reader->setResolutionScale(scale);
        return reader->readNodeGraphFromFile(name);
    }

    // What the game's helper does with a layout: takes the root's size and anchor, then
    // moves each child onto its own node with its own z and tag, without clean-up.
    static void graft(Node* root, Node* target) {
        target->setContentSize(root->getContentSize());
        target->setAnchorPoint(root->getAnchorPoint());
        // A copy of the list, because removeChild() takes entries out of the root's own list while
        // the loop runs.
        Vector<Node*> moving = root->getChildren();
        for (Node* child : moving) {
            root->removeChild(child, false);
            target->addChild(child, child->getLocalZOrder(), child->getTag());
        }
        // Comes after the loop, when the root has no children left, so this clean-up cannot reach
        // the nodes that were moved.
        root->cleanup();
    }

    Scene* scene() { return _scene; }

private:
    std::string _oldRoot;
    std::vector<std::string> _oldPaths;
    Scene* _scene = nullptr;
};

// One layout holds a node of each known type plus one without a type, and the tags 1 to 5 are how
// the checks find them again. It is read at scale 1, so sizes and positions come out as written.
TEST_F(LayoutReaderTest, ReadsEveryTypeWithItsKeys) {
    write(
        "Screen.ccbi",
        plist(node(
            key("size", str("{480,320}")) + key("anchor", str("{0.5,0.5}")) +
            children({
                node(key("type", str("sprite")) + key("frame", str("panel.png")) + key("tag", integer(1)) +
                     key("z", integer(2)) + key("flipX", boolean(true)) + key("blend", str("additive")) +
                     key("rotation", real(90)) + key("scaleX", real(2)) + key("name", str("panel"))),
                node(key("type", str("label")) + key("tag", integer(2)) + key("font", str(kTinyFont)) +
                     key("text", str("AB")) + key("alignment", str("center")) + key("maxWidth", real(50))),
                node(key("type", str("menu")) + key("tag", integer(3)) +
                     children({node(key("type", str("menuItem")) + key("tag", integer(31)) +
                                    key("normal", str("button.png")) + key("selected", str("buttonOn.png")) +
                                    key("enabled", boolean(false)) + key("position", str("{100,50}")))})),
                node(key("type", str("layerColor")) + key("tag", integer(4)) +
                     key("color", ints({10, 20, 30, 150})) + key("size", str("{200,100}"))),
                node(key("tag", integer(5)) + key("visible", boolean(false)) +
                     key("color", ints({255, 0, 0})) + key("opacity", integer(300)) +
                     key("anchor", str("{1,0}")) + key("scale", real(0.5))),
            }))));
    Node* root = read("Screen.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(480, 320));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // An assertion and not an expectation, as are the null checks below: the lines that follow use
    // the nodes and could not go on without them.
    ASSERT_EQ(root->getChildrenCount(), 5u);

    auto* sprite = dynamic_cast<Sprite*>(root->getChildByTag(1));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getLocalZOrder(), 2);
    EXPECT_EQ(sprite->getName(), "panel");
    // The layout gives this sprite no size, so the 64 x 32 comes from its frame.
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FALSE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getBlendFunc(), kAdditive);
    EXPECT_EQ(sprite->getRotation(), 90.0f);
    EXPECT_EQ(sprite->getScaleX(), 2.0f);
    // Giving scaleX alone leaves the other axis at 1. The untyped node below uses the plain scale
    // key, which sets both.
    EXPECT_EQ(sprite->getScaleY(), 1.0f);

    auto* label = dynamic_cast<Label*>(root->getChildByTag(2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "AB");
    EXPECT_EQ(label->getAlignment(), TextHAlignment::Center);
    EXPECT_EQ(label->getMaxLineWidth(), 50.0f);

    auto* menu = dynamic_cast<Menu*>(root->getChildByTag(3));
    ASSERT_NE(menu, nullptr);
    auto* item = dynamic_cast<MenuItemSprite*>(menu->getChildByTag(31));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    // The size follows from the normal image, since the item has no size key of its own.
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_NE(item->getSelectedImage(), nullptr);
    // The item is disabled, yet no disabled image was named, and none is made up from the normal
    // one.
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    // A layout carries no code, so the item arrives without a callback and the caller has to set
    // one.
    EXPECT_FALSE(item->getCallback());

    auto* layer = dynamic_cast<LayerColor*>(root->getChildByTag(4));
    ASSERT_NE(layer, nullptr);
    // Four numbers in a color give red, green, blue and opacity, so 10, 20, 30, 150 splits into
    // this color and the opacity checked next.
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 150);
    EXPECT_EQ(layer->getContentSize(), Size(200, 100));

    Node* plain = root->getChildByTag(5);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isVisible());
    // A color of three numbers says nothing about opacity, which here comes from its own key. That
    // key holds 300, above the largest value of 255.
    EXPECT_EQ(plain->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(plain->getOpacity(), 255); // clamped
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(1, 0));
    EXPECT_EQ(plain->getScaleX(), 0.5f);
    EXPECT_EQ(plain->getScaleY(), 0.5f);
}

// The root gets a position and a scale on purpose, to show that grafting carries over its size and
// anchor but not these two.
TEST_F(LayoutReaderTest, GraftingKeepsTagsZAndChildOrder) {
    auto leaf = [](int tag, int z) { return node(key("tag", integer(tag)) + key("z", integer(z))); };
    write("Rows.ccbi",
          plist(node(key("size", str("{300,200}")) + key("anchor", str("{0,1}")) +
                     key("position", str("{77,88}")) + key("scale", real(3)) +
                     children({leaf(1, 1), leaf(2, 0), leaf(3, 0),
                               node(key("tag", integer(4)) + key("z", integer(-1)) +
                                    key("position", str("{5,6}")) + children({leaf(41, 0), leaf(42, 0)})),
                               leaf(5, 0)}))));
    Node* root = read("Rows.ccbi");
    ASSERT_NE(root, nullptr);
    Node* screen = Node::create();
    // The target joins the running scene before the graft, so the children start running as they
    // are added. The isRunning() check at the end relies on this order.
    scene()->addChild(screen);
    graft(root, screen);

    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(screen->getContentSize(), Size(300, 200));
    EXPECT_EQ(screen->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(screen->getPosition(), Vec2::ZERO); // the root's position and scale stay behind
    EXPECT_EQ(screen->getScale(), 1.0f);
    std::vector<int> order;
    for (Node* child : screen->getChildren())
        order.push_back(child->getTag());
    // Children are ordered by z, and equal z keeps the order of the file. Tag 4 has z -1 and comes
    // first, tags 2, 3 and 5 share z 0 and stay in sequence, and tag 1 with z 1 moves from first
    // to last.
    EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 5, 1}));
    Node* group = screen->getChildByTag(4);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getLocalZOrder(), -1);
    EXPECT_EQ(group->getPosition(), Vec2(5, 6));
    // Only direct children of the root are moved one by one. The group's own children come along
    // inside it, still in file order.
    ASSERT_EQ(group->getChildrenCount(), 2u);
    EXPECT_EQ(group->getChildren().at(0)->getTag(), 41);
    EXPECT_EQ(group->getChildren().at(1)->getTag(), 42);
    EXPECT_TRUE(group->isRunning());
}

TEST_F(LayoutReaderTest, ResolutionScaleAppliesToAbsoluteValuesOnly) {
    // Each case adds its keys to the same child and lists the position and size expected at scale
    // 2. Absolute values double, so {10,20} becomes {20,40}. Relative ones are fractions of the
    // parent's scaled size and are not doubled again: {0.5,0.25} of 200 x 160 is {100,40}. A
    // negative width becomes 0 while the height of 10 still turns into 20. 1e400 doesn't fit a
    // double and reads as 0, without spoiling the 3 beside it, which becomes 6.
    struct Case {
        const char* what;
        std::string keys;
        Vec2 position;
        Size size;
    };
    // The parent is {100,80} as written, so 200 x 160 at scale 2.
    const Case cases[] = {
        {"absolute", key("position", str("{10,20}")) + key("size", str("{30,40}")), {20, 40}, {60, 80}},
        {"relative position",
         key("position", str("{0.5,0.25}")) + key("positionRelative", boolean(true)) +
             key("size", str("{30,40}")),
         {100, 40},
         {60, 80}},
        {"relative size",
         key("position", str("{10,20}")) + key("size", str("{0.5,1}")) + key("sizeRelative", boolean(true)),
         {20, 40},
         {100, 160}},
        {"negative size is empty", key("size", str("{-5,10}")), {0, 0}, {0, 20}},
        {"an overflowing number reads as zero", key("position", str("{1e400,3}")), {0, 6}, {0, 0}},
    };
    for (const Case& c : cases) {
        // Scale, rotation and anchor are the same in all cases. They are not lengths, so the
        // checks below expect them back unchanged although the layout is read at scale 2.
        write("Scaled.ccbi", plist(node(key("size", str("{100,80}")) +
                                        children({node(key("tag", integer(1)) + key("scale", real(1.5)) +
                                                       key("rotation", real(30)) +
                                                       key("anchor", str("{0.5,0.5}")) + c.keys)}))));
        Director::getInstance()->purgeCachedData(); // the file changed
        Node* root = read("Scaled.ccbi", 2.0f);
        ASSERT_NE(root, nullptr) << c.what;
        EXPECT_EQ(root->getContentSize(), Size(200, 160)) << c.what;
        Node* child = root->getChildByTag(1);
        ASSERT_NE(child, nullptr) << c.what;
        EXPECT_EQ(child->getPosition(), c.position) << c.what;
        EXPECT_EQ(child->getContentSize(), c.size) << c.what;
        EXPECT_EQ(child->getScale(), 1.5f) << c.what;
        EXPECT_EQ(child->getRotation(), 30.0f) << c.what;
        EXPECT_EQ(child->getAnchorPoint(), Vec2(0.5f, 0.5f)) << c.what;
    }
}

// The sizeRelative key governs a label's maxWidth as well. A width of 30 is absolute and doubles
// to 60, while 0.5 is taken as a share of the parent's width, which is 100 as written and 200
// after scaling.
TEST_F(LayoutReaderTest, LabelWidthsScaleUnlessRelative) {
    const std::string label = key("type", str("label")) + key("font", str(kTinyFont)) + key("text", str("A"));
    write("Labels.ccbi",
          plist(node(key("size", str("{100,50}")) +
                     children({node(label + key("tag", integer(1)) + key("maxWidth", real(30))),
                               node(label + key("tag", integer(2)) + key("maxWidth", real(0.5)) +
                                    key("sizeRelative", boolean(true)))}))));
    Node* root = read("Labels.ccbi", 2.0f);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(static_cast<Label*>(root->getChildByTag(1))->getMaxLineWidth(), 60.0f);
    EXPECT_EQ(static_cast<Label*>(root->getChildByTag(2))->getMaxLineWidth(), 100.0f); // half of 200
}

// Covers failures at each stage: no file, no bytes, no markup, no root entry, a root of the wrong
// type, and a document that ends in the middle of a node. All must give null and a log line with
// the file's name.
TEST_F(LayoutReaderTest, MissingOrMalformedFilesGiveNull) {
    struct Case {
        const char* what;
        const char* contents; // null: no file at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not a plist", "garbage <<<"},
        {"no root", "<plist><dict><key>other</key><dict/></dict></plist>"},
        {"root not a dictionary", "<plist><dict><key>root</key><string>x</string></dict></plist>"},
        {"cut off", "<plist><dict><key>root</key><dict><key>tag</key>"},
    };
    for (const Case& c : cases) {
        // The case's index, taken from its address within the array, makes a separate name for
        // each file: Bad0.ccbi, Bad1.ccbi and so on. No case can then be answered by the log line
        // or the cached parse of another.
        const std::string name = std::string("Bad") + std::to_string(&c - cases) + ".ccbi";
        if (c.contents) write(name, c.contents);
        // Cleared before each read, so that the name found afterwards was logged by this read.
        clearLog();
        EXPECT_EQ(read(name), nullptr) << c.what;
        EXPECT_TRUE(logContains(name)) << c.what;
    }
    // A failed read must leave no entry behind, or a file repaired later would stay unreadable
    // until the next purge.
    EXPECT_EQ(LayoutReader::getCachedFileCount(), 0u);
}

// A missing image, font or unknown type costs the node its content but not its place in the tree.
// The tag, position and children must survive, because callers look nodes up by tag and would
// otherwise find null.
TEST_F(LayoutReaderTest, MissingContentKeepsTheTreesShape) {
    write("Holes.ccbi",
          plist(node(children({
              node(key("type", str("sprite")) + key("frame", str("nowhere.png")) + key("tag", integer(1)) +
                   key("position", str("{5,5}")) + children({node(key("tag", integer(11)))})),
              node(key("type", str("sprite")) + key("file", str("nothing.png")) + key("tag", integer(2))),
              node(key("type", str("label")) + key("font", str("noFont.fnt")) + key("tag", integer(3)) +
                   children({node(key("tag", integer(31)))})),
              node(key("type", str("hologram")) + key("tag", integer(4)) +
                   children({node(key("tag", integer(41)))})),
              node(key("type", str("menuItem")) + key("normal", str("nowhere.png")) + key("tag", integer(5))),
              node(key("type", str("sprite")) + key("frame", str("panel.png")) + key("blend", str("glow")) +
                   key("tag", integer(6))),
          }))));
    Node* root = read("Holes.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 6u);

    auto* empty = dynamic_cast<Sprite*>(root->getChildByTag(1));
    ASSERT_NE(empty, nullptr);
    // Without its frame the sprite is empty, yet it is still a Sprite at its written position and
    // with its child attached.
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(empty->getPosition(), Vec2(5, 5));
    ASSERT_NE(empty->getChildByTag(11), nullptr);
    EXPECT_TRUE(logContains("Holes.ccbi") && logContains("nowhere.png"));

    auto* fromFile = dynamic_cast<Sprite*>(root->getChildByTag(2));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(0, 0));

    // Checks that some node holds the place and keeps its child, without asking which type stands
    // in for a label that has no font.
    ASSERT_NE(root->getChildByTag(3), nullptr);
    EXPECT_NE(root->getChildByTag(3)->getChildByTag(31), nullptr);
    EXPECT_TRUE(logContains("noFont.fnt"));

    // A type the reader doesn't know still gives a node, and the type's name goes to the log.
    ASSERT_NE(root->getChildByTag(4), nullptr);
    EXPECT_NE(root->getChildByTag(4)->getChildByTag(41), nullptr);
    EXPECT_TRUE(logContains("hologram"));

    auto* item = dynamic_cast<MenuItemSprite*>(root->getChildByTag(5));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(0, 0));

    // The frame exists here and the blend name is what's unknown. The sprite falls back to
    // ordinary alpha blending instead of being dropped.
    EXPECT_EQ(static_cast<Sprite*>(root->getChildByTag(6))->getBlendFunc(), kAlphaNonPremultiplied);
    EXPECT_TRUE(logContains("glow"));
}

// The test above checks that a missing piece is mentioned; this one checks that it is mentioned
// exactly once. A lower layer that logged the same failure again would make it two lines.
TEST_F(LayoutReaderTest, EachMissingPieceIsOneLineNamingTheLayoutAndThePiece) {
    struct Case {
        const char* what;
        std::string child;
        const char* missing;
    };
    const Case cases[] = {
        {"sprite frame", node(key("type", str("sprite")) + key("frame", str("nowhere.png"))), "nowhere.png"},
        {"sprite file", node(key("type", str("sprite")) + key("file", str("nothing.png"))), "nothing.png"},
        {"label font", node(key("type", str("label")) + key("font", str("noFont.fnt"))), "noFont.fnt"},
        {"item image", node(key("type", str("menuItem")) + key("normal", str("noButton.png"))),
         "noButton.png"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("Piece") + std::to_string(&c - cases) + ".ccbi";
        write(name, plist(node(children({c.child}))));
        // Nothing logged before this point may count, as the number of lines is compared exactly.
        clearLog();
        ASSERT_NE(read(name), nullptr) << c.what;
        const std::vector<std::string> lines = logLines();
        // Stops the test on a wrong count, so lines[0] is never read from an empty list.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.missing), std::string::npos) << lines[0];
    }
}

// The tag stands for the file's version: 1 as first written, 2 after the rewrite. Whichever tag
// comes back tells whether the cache or the disk answered.
TEST_F(LayoutReaderTest, ParsedFilesAreCachedUntilThePurge) {
    write("Card.ccbi", plist(node(key("tag", integer(1)))));
    Node* first = read("Card.ccbi");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LayoutReader::getCachedFileCount(), 1u);

    // The disk now says 2, but the parse under this name is still cached and wins.
    write("Card.ccbi", plist(node(key("tag", integer(2)))));
    Node* second = read("Card.ccbi");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);       // a fresh tree every time
    EXPECT_EQ(second->getTag(), 1); // from the cached parse
    EXPECT_EQ(LayoutReader::getCachedFileCount(), 1u);

    // purgeCachedData() on the Director reaches the reader's cache too, so the next read has to go
    // to the disk and finds tag 2.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(LayoutReader::getCachedFileCount(), 0u);
    Node* third = read("Card.ccbi");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getTag(), 2);
}

// Follows a button the whole way: read from a layout, grafted into the scene, found by its tags,
// bound to a callback and tapped.
TEST_F(LayoutReaderTest, ReadItemsAreBoundByTheCaller) {
    write("Buttons.ccbi",
          plist(node(children({node(
              key("type", str("menu")) + key("tag", integer(10)) +
              children({node(key("type", str("menuItem")) + key("tag", integer(11)) +
                             key("normal", str("button.png")) + key("position", str("{100,100}")))}))}))));
    Node* root = read("Buttons.ccbi");
    ASSERT_NE(root, nullptr);
    Node* screen = Node::create();
    scene()->addChild(screen);
    graft(root, screen);
    auto* item = static_cast<MenuItem*>(screen->getChildByTag(10)->getChildByTag(11));
    int taps = 0;
    // Adds 1 only when the sender is the item itself, so a call with some other sender would leave
    // the count at 0.
    item->setCallback([&](Ref* sender) { taps += sender == item; });
    // Touches count y down from the top of a view 768 high, while the layout counts up from the
    // bottom. The item's y of 100 is therefore touched at 668. Both halves use touch id 0 and the
    // same point, which makes them one tap.
    view()->injectTouchBegan(0, {100, 768 - 100});
    view()->injectTouchEnded(0, {100, 768 - 100});
    EXPECT_EQ(taps, 1);
}

// Data from memory takes no file name, or an optional one as a third argument. Bytes that aren't a
// layout and a null pointer with length 0 both give null.
TEST_F(LayoutReaderTest, BytesAreReadLikeFiles) {
    const std::string bytes = plist(node(key("tag", integer(9)) + children({node(key("tag", integer(10)))})));
    LayoutReader* reader = LayoutReader::create();
    Node* root = reader->readNodeGraphFromData(bytes.data(), bytes.size());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 9);
    EXPECT_NE(root->getChildByTag(10), nullptr);
    EXPECT_EQ(reader->readNodeGraphFromData("x", 1, "junk"), nullptr);
    EXPECT_EQ(reader->readNodeGraphFromData(nullptr, 0), nullptr);
    // Zero and negative scales are refused and the earlier value of 1 stays. A scale of 0 would
    // shrink every absolute length to nothing.
    reader->setResolutionScale(0);
    reader->setResolutionScale(-1);
    EXPECT_EQ(reader->getResolutionScale(), 1.0f);
}

} // namespace
