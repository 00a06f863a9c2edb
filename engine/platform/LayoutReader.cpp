/*
 * Turns a parsed property list into a tree of scene nodes. A read by file name resolves the full
 * path, takes the parsed dictionary from a process-wide cache or parses and stores it, then hands
 * it to a GraphBuilder; a read from memory uses the same builder but leaves the cache alone. The
 * builder walks depth first: it creates a node, applies the keys shared by all types, and only
 * then builds the children, because relative values are measured against the parent's content
 * size. Missing pieces are logged and replaced, so one bad entry does not cost its siblings.
 */
#include "engine/platform/LayoutReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {

// Parsed files by full path. The shop reads one card layout dozens of times; the nodes are
// built fresh each time, only the parse is shared.
class LayoutCache {
public:
    static LayoutCache& getInstance() {
        // The lambda runs once, on the first call, so the hooks are registered a single time. They
        // capture the pointer instead of calling getInstance(), and both do the same thing: drop
        // the parsed files.
        static LayoutCache* instance = [] {
            auto* cache = new LayoutCache(); // lives for the process, like the director
            Director::getInstance()->addCacheHooks(
                "LayoutReader", [cache] { cache->_files.clear(); }, [cache] { cache->_files.clear(); });
            return cache;
        }();
        return *instance;
    }

    // Null means the path is not cached. The pointer comes back by value, so the caller shares
    // ownership and its map outlives a clear of the cache.
    std::shared_ptr<const ValueMap> find(const std::string& path) const {
        auto it = _files.find(path);
        return it == _files.end() ? nullptr : it->second;
    }
    // Replaces whatever the path held before; a build still reading the old map keeps it alive
    // through its own pointer. The map becomes const here because several builds may share it.
    std::shared_ptr<const ValueMap> insert(const std::string& path, ValueMap file) {
        auto& slot = _files[path];
        slot = std::make_shared<const ValueMap>(std::move(file));
        return slot;
    }
    size_t size() const { return _files.size(); }

private:
    // shared_ptr: a build holds its file even if a nested read purges the cache.
    std::unordered_map<std::string, std::shared_ptr<const ValueMap>> _files;
};

enum class NodeType { Node, Sprite, Label, Menu, MenuItem, LayerColor };

struct TypeName {
    const char* name;
    NodeType type;
};
// Names are matched exactly, case included: "menuItem" is known, while "menuitem" is logged and
// read as a plain node.
constexpr TypeName kTypes[] = {
    {"node", NodeType::Node}, {"sprite", NodeType::Sprite},     {"label", NodeType::Label},
    {"menu", NodeType::Menu}, {"menuItem", NodeType::MenuItem}, {"layerColor", NodeType::LayerColor},
};

struct BlendName {
    const char* name;
    BlendFunc blend;
};
constexpr BlendName kBlends[] = {
    {"normal", kAlphaNonPremultiplied},
    {"additive", kAdditive},
    {"disabled", kDisable},
};

struct AlignmentName {
    const char* name;
    TextHAlignment alignment;
};
constexpr AlignmentName kAlignments[] = {
    {"left", TextHAlignment::Left},
    {"center", TextHAlignment::Center},
    {"right", TextHAlignment::Right},
};

// Clamps before the cast, which alone would wrap: 300 gives 255 rather than 44, and -5 gives 0
// rather than 251.
uint8_t toByte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// One read: the scale, the file's name for log lines and the walk.
class GraphBuilder {
public:
    // Holds a reference to the source name, so that string must outlive the builder; buildGraph
    // keeps to this by using the builder as a local.
    GraphBuilder(float scale, const std::string& source) : _scale(scale), _source(source) {}

    Node* build(const ValueMap& dict, const Size& parentSize, int depth);

private:
    Node* create(const ValueMap& dict, NodeType type, const Size& parentSize, bool& takesSize);
    Node* makeSprite(const ValueMap& dict);
    Node* makeLabel(const ValueMap& dict, const Size& parentSize);
    Node* makeMenuItem(const ValueMap& dict);
    Node* frameSprite(const std::string& frame, const char* key);
    void applyCommon(Node* node, const ValueMap& dict, const Size& parentSize, bool takesSize);

    // Keeps NaN and infinity out of the nodes, where they would spread through later arithmetic.
    // The key is passed only for the log line.
    float finite(float v, const char* key) {
        if (std::isfinite(v)) return v;
        log("LayoutReader: %s: non-finite \"%s\" read as 0", _source.c_str(), key);
        return 0.0f;
    }
    // Each component is checked by itself, so a bad x becomes 0 while a good y is kept.
    Vec2 point(const ValueMap& dict, const char* key) {
        Vec2 p = pointFromString(valueForKey(dict, key).asString());
        return {finite(p.x, key), finite(p.y, key)};
    }
    bool has(const ValueMap& dict, const char* key) const { return dict.find(key) != dict.end(); }
    // The fallback counts only when the key is absent; a key that is present decides through
    // asBool(), whatever its type.
    bool flag(const ValueMap& dict, const char* key, bool fallback) const {
        auto it = dict.find(key);
        return it == dict.end() ? fallback : it->second.asBool();
    }
    std::string text(const ValueMap& dict, const char* key) const {
        return valueForKey(dict, key).asString();
    }

    float _scale;
    const std::string& _source;
};

// Builds one node and, by recursion, all below it. Null comes back only when the depth limit is
// passed or not even a plain node can be created; the parent then skips this child and carries on.
Node* GraphBuilder::build(const ValueMap& dict, const Size& parentSize, int depth) {
    // The plist reader already refuses deeper nesting; this keeps the walk bounded anyway.
    if (depth > PropertyList::kMaxDepth) {
        log("LayoutReader: %s: nodes nested too deep", _source.c_str());
        return nullptr;
    }
    NodeType type = NodeType::Node;
    const std::string typeName = has(dict, "type") ? text(dict, "type") : "node";
    auto known = std::find_if(std::begin(kTypes), std::end(kTypes),
                              [&](const TypeName& t) { return typeName == t.name; });
    if (known != std::end(kTypes))
        type = known->type;
    else
        log("LayoutReader: %s: unknown type \"%s\" read as a plain node", _source.c_str(), typeName.c_str());

    // create() clears this for sprites and labels, whose size comes from their picture or text and
    // not from the "size" key.
    bool takesSize = true;
    Node* node = create(dict, type, parentSize, takesSize);
    // A plain node stands in for whatever could not be made, a label without its font for
    // instance, so the children and the tag still have a place in the tree.
    if (!node) node = Node::create();
    if (!node) return nullptr;
    // Must come before the children: it may set the content size that their relative positions and
    // sizes are multiplied by.
    applyCommon(node, dict, parentSize, takesSize);

    const ValueVector& children = valueForKey(dict, "children").asValueVector();
    for (const Value& entry : children) {
        if (entry.getType() != Value::Type::Map) {
            log("LayoutReader: %s: a child that is not a dictionary skipped", _source.c_str());
            continue;
        }
        const ValueMap& childDict = entry.asValueMap();
        // The parent size for the child is this node's content size in its own units, before any
        // scale. With a 200 x 100 node, a child at relative (0.5, 0.5) lands at (100, 50).
        Node* child = build(childDict, node->getContentSize(), depth + 1);
        if (!child) continue;
        // applyCommon has already stored the z order and tag on the child; they are passed on so
        // that it is added with the values from the file.
        node->addChild(child, child->getLocalZOrder(), child->getTag());
    }
    return node;
}

Node* GraphBuilder::create(const ValueMap& dict, NodeType type, const Size& parentSize, bool& takesSize) {
    switch (type) {
    case NodeType::Node:
        return Node::create();
    case NodeType::Sprite:
        // Cleared before the attempt, so the flag holds even if the sprite or label cannot be
        // made: a plain node standing in for a label ignores "size" as well.
        takesSize = false;
        return makeSprite(dict);
    case NodeType::Label:
        takesSize = false;
        return makeLabel(dict, parentSize);
    case NodeType::Menu:
        return Menu::create();
    case NodeType::MenuItem:
        return makeMenuItem(dict);
    case NodeType::LayerColor:
        return LayerColor::create();
    }
    return nullptr;
}

// Missing pieces are looked up first, so that each gives the one line below (naming the
// layout) instead of a second one from the sprite or font module.
Node* GraphBuilder::frameSprite(const std::string& frame, const char* key) {
    // An empty name skips the cache lookup and goes straight to the empty sprite.
    const bool known = !frame.empty() && SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    Sprite* sprite = known ? Sprite::createWithSpriteFrameName(frame) : nullptr;
    if (!sprite) {
        log("LayoutReader: %s: %s frame \"%s\" missing, empty sprite used", _source.c_str(), key,
            frame.c_str());
        sprite = Sprite::create();
    }
    return sprite;
}

// "frame" wins when both "frame" and "file" are given; "file" is not even looked at then.
Node* GraphBuilder::makeSprite(const ValueMap& dict) {
    Sprite* sprite = nullptr;
    if (has(dict, "frame")) {
        // The cast holds because frameSprite creates nothing but Sprite objects, or returns null.
        sprite = static_cast<Sprite*>(frameSprite(text(dict, "frame"), "sprite"));
    } else {
        const std::string file = text(dict, "file");
        // The path is resolved first so that the log can tell a file that is not there ("missing")
        // from one that was found but could not be loaded ("unreadable").
        const bool found = !file.empty() && !FileUtils::getInstance()->fullPathFor(file).empty();
        sprite = found ? Sprite::create(file) : nullptr;
        if (!sprite) {
            log("LayoutReader: %s: sprite file \"%s\" %s, empty sprite used", _source.c_str(), file.c_str(),
                found ? "unreadable" : "missing");
            sprite = Sprite::create();
        }
    }
    if (!sprite) return nullptr;
    sprite->setFlippedX(flag(dict, "flipX", false));
    sprite->setFlippedY(flag(dict, "flipY", false));
    if (has(dict, "blend")) {
        const std::string name = text(dict, "blend");
        auto blend = std::find_if(std::begin(kBlends), std::end(kBlends),
                                  [&](const BlendName& b) { return name == b.name; });
        if (blend != std::end(kBlends))
            sprite->setBlendFunc(blend->blend);
        else
            log("LayoutReader: %s: unknown blend \"%s\" read as normal", _source.c_str(), name.c_str());
    }
    return sprite;
}

Node* GraphBuilder::makeLabel(const ValueMap& dict, const Size& parentSize) {
    TextHAlignment alignment = TextHAlignment::Left;
    if (has(dict, "alignment")) {
        const std::string name = text(dict, "alignment");
        auto found = std::find_if(std::begin(kAlignments), std::end(kAlignments),
                                  [&](const AlignmentName& a) { return name == a.name; });
        if (found != std::end(kAlignments))
            alignment = found->alignment;
        else
            log("LayoutReader: %s: unknown alignment \"%s\" read as left", _source.c_str(), name.c_str());
    }
    // The width is made finite first, then scaled by one of two factors: relative 0.5 in a parent
    // 400 wide gives 200, while a plain 120 at resolution scale 2 gives 240. Negative results
    // become 0.
    float maxWidth = finite(valueForKey(dict, "maxWidth").asFloat(), "maxWidth");
    maxWidth = flag(dict, "sizeRelative", false) ? maxWidth * parentSize.width : maxWidth * _scale;
    if (maxWidth < 0.0f) maxWidth = 0.0f;
    const std::string font = text(dict, "font");
    const bool found = !font.empty() && !FileUtils::getInstance()->fullPathFor(font).empty();
    // Null on a missing or unreadable font is a normal outcome here: build() puts a plain node in
    // its place, and the common keys are still applied to it.
    Label* label =
        found ? Label::createWithBitmapFont(font, text(dict, "text"), alignment, maxWidth) : nullptr;
    if (!label)
        log("LayoutReader: %s: label font \"%s\" %s, plain node used", _source.c_str(), font.c_str(),
            found ? "unreadable" : "missing");
    return label;
}

Node* GraphBuilder::makeMenuItem(const ValueMap& dict) {
    Node* normal = frameSprite(text(dict, "normal"), "normal");
    // Only the normal picture is required. A key that is absent passes null to the item, whereas a
    // key naming an unknown frame passes an empty sprite and logs it.
    Node* selected = has(dict, "selected") ? frameSprite(text(dict, "selected"), "selected") : nullptr;
    Node* disabled = has(dict, "disabled") ? frameSprite(text(dict, "disabled"), "disabled") : nullptr;
    if (!normal) return nullptr;
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    if (item) item->setEnabled(flag(dict, "enabled", true));
    return item;
}

// Applies the keys that every node type shares. The order matters where keys overlap: a later call
// overrides what an earlier one set.
void GraphBuilder::applyCommon(Node* node, const ValueMap& dict, const Size& parentSize, bool takesSize) {
    if (has(dict, "name")) node->setName(text(dict, "name"));
    // An absent tag is written as kInvalidTag explicitly. It is set this early because the log
    // lines further down print the node's tag.
    node->setTag(has(dict, "tag") ? valueForKey(dict, "tag").asInt() : kInvalidTag);
    node->setLocalZOrder(valueForKey(dict, "z").asInt());

    if (has(dict, "anchor")) node->setAnchorPoint(point(dict, "anchor"));
    if (has(dict, "size")) {
        if (takesSize) {
            Vec2 s = point(dict, "size");
            // Relative sizes multiply each axis by the parent's: (0.5, 1) in 800 x 600 gives 400 x
            // 600. Others use the resolution scale: (100, 40) at scale 2 gives 200 x 80. Negative
            // sides are cut to 0 afterwards.
            s = flag(dict, "sizeRelative", false) ? Vec2(s.x * parentSize.width, s.y * parentSize.height)
                                                  : s * _scale;
            node->setContentSize(Size(std::max(0.0f, s.x), std::max(0.0f, s.y)));
        } else {
            log("LayoutReader: %s: \"size\" ignored on a sprite or label (tag %d)", _source.c_str(),
                node->getTag());
        }
    }
    if (has(dict, "position")) {
        Vec2 p = point(dict, "position");
        p = flag(dict, "positionRelative", false) ? Vec2(p.x * parentSize.width, p.y * parentSize.height)
                                                  : p * _scale;
        node->setPosition(p);
    }
    if (has(dict, "scale")) node->setScale(finite(valueForKey(dict, "scale").asFloat(), "scale"));
    // Read after "scale", so a single axis can override the common factor: scale 2 with scaleX 3
    // is meant to end as 3 by 2.
    if (has(dict, "scaleX")) node->setScaleX(finite(valueForKey(dict, "scaleX").asFloat(), "scaleX"));
    if (has(dict, "scaleY")) node->setScaleY(finite(valueForKey(dict, "scaleY").asFloat(), "scaleY"));
    if (has(dict, "rotation")) node->setRotation(finite(valueForKey(dict, "rotation").asFloat(), "rotation"));
    node->setVisible(flag(dict, "visible", true));

    if (has(dict, "color")) {
        const ValueVector& c = valueForKey(dict, "color").asValueVector();
        // Any other number of entries leaves both colour and opacity untouched. The fourth entry,
        // if there is one, is the opacity.
        if (c.size() == 3 || c.size() == 4) {
            node->setColor(Color3B(toByte(c[0].asInt()), toByte(c[1].asInt()), toByte(c[2].asInt())));
            if (c.size() == 4) node->setOpacity(toByte(c[3].asInt()));
        } else {
            log("LayoutReader: %s: \"color\" needs three or four integers (tag %d)", _source.c_str(),
                node->getTag());
        }
    }
    // Comes after "color" so that an explicit opacity wins over the fourth colour entry: color
    // (255, 0, 0, 128) with opacity 200 ends at 200.
    if (has(dict, "opacity")) node->setOpacity(toByte(valueForKey(dict, "opacity").asInt()));
}

} // namespace

LayoutReader* LayoutReader::create() {
    return createRef(new (std::nothrow) LayoutReader(), [](LayoutReader*) { return true; });
}

// A refused scale leaves the previous one in force. The value is read when a tree is built, so it
// affects later reads and not existing nodes; cached files hold unscaled numbers and stay valid
// after a change.
void LayoutReader::setResolutionScale(float scale) {
    if (!std::isfinite(scale) || scale <= 0.0f) {
        log("LayoutReader: resolution scale %g refused", static_cast<double>(scale));
        return;
    }
    _resolutionScale = scale;
}

size_t LayoutReader::getCachedFileCount() {
    return LayoutCache::getInstance().size();
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& file) {
    // An empty name is not passed to the path lookup; it counts as not found.
    const std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathFor(file);
    if (path.empty()) {
        log("LayoutReader: cannot find \"%s\"", file.c_str());
        return nullptr;
    }
    LayoutCache& cache = LayoutCache::getInstance();
    std::shared_ptr<const ValueMap> parsed = cache.find(path);
    if (!parsed) {
        const std::vector<uint8_t> bytes = FileUtils::getInstance()->readBytes(path);
        ValueMap map;
        if (bytes.empty() || !PropertyList::parseMap(bytes.data(), bytes.size(), map, path)) {
            log("LayoutReader: \"%s\" is not a layout", file.c_str());
            return nullptr;
        }
        // Only good files are cached; a broken one is read again next time (it may be fixed).
        if (valueForKey(map, "root").getType() != Value::Type::Map) {
            log("LayoutReader: \"%s\" has no \"root\" node", file.c_str());
            return nullptr;
        }
        // The cache is keyed by the resolved path, so different names that resolve to the same
        // path share one entry.
        parsed = cache.insert(path, std::move(map));
    }
    // The local pointer keeps the dictionary alive for the whole build, which matters because the
    // builder works on references into it.
    return buildGraph(*parsed, file);
}

Node* LayoutReader::readNodeGraphFromData(const void* bytes, size_t size, const std::string& source) {
    ValueMap map;
    if (!bytes || size == 0 || !PropertyList::parseMap(bytes, size, map, source)) {
        log("LayoutReader: \"%s\" is not a layout", source.c_str());
        return nullptr;
    }
    return buildGraph(map, source);
}

Node* LayoutReader::buildGraph(const ValueMap& file, const std::string& source) {
    const Value& root = valueForKey(file, "root");
    // Files were checked for this before they entered the cache, but data read from memory arrives
    // here unchecked.
    if (root.getType() != Value::Type::Map) {
        log("LayoutReader: \"%s\" has no \"root\" node", source.c_str());
        return nullptr;
    }
    GraphBuilder builder(_resolutionScale, source);
    // The root has no parent, so the window size stands in for one: a relative root position of
    // (0.5, 0.5) is the middle of the window.
    return builder.build(root.asValueMap(), Director::getInstance()->getWindowSize(), 0);
}

} // namespace engine
