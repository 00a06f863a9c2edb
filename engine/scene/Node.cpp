/*
 * Implements the scene-graph node: a sorted, retained child list, a cached local transform,
 * inherited colour and opacity, and the enter, exit and clean-up cycle. Adding a child sorts it
 * in, hands it the inherited colours and enters it if the parent is running; removal runs exit,
 * optional clean-up, then unlinking. Geometry setters mark the transform dirty, and a visit
 * multiplies it into the parent's matrix on the way down. Walks that run node handlers use a
 * NodeSnapshot, since handlers may change the list. Actions, updates and listeners live in the
 * Director's managers, keyed by node.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <vector>

#include "engine/Director.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Shared by all parents. addChild() hands out the next number, so a node that is removed and added
// again counts as the newest among its equals.
uint64_t gNextArrival = 1;

// Retained copies of child lists share one stack, so the walks of every frame (visit,
// enter, exit, clean-up) allocate nothing once it has grown.
std::vector<Node*>& snapshotStack() {
    static std::vector<Node*> stack;
    return stack;
}

// Multiplies two bytes as fractions of 255, rounded to nearest. 255 leaves the other value
// unchanged: 128 x 255 gives 32767 / 255 = 128, while 128 x 128 gives 16511 / 255 = 64.
uint8_t multiplyBytes(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

Color3B multiplyColors(const Color3B& a, const Color3B& b) {
    return {multiplyBytes(a.r, b.r), multiplyBytes(a.g, b.g), multiplyBytes(a.b, b.b)};
}

} // namespace

// A retained copy of a child list for one walk; members stay valid until it goes.
class NodeSnapshot {
public:
    // Snapshots must end in the reverse order of their creation, which local variables ensure: a
    // nested one pushes above this one's entries and cuts the stack back to its own start.
    explicit NodeSnapshot(const Vector<Node*>& children) : NodeSnapshot(children, 0, children.size()) {}
    // The members [first, last) alone; the caller keeps the range within the list.
    NodeSnapshot(const Vector<Node*>& children, size_t first, size_t last)
        : _stack(snapshotStack()), _start(_stack.size()), _count(last - first) {
        for (size_t i = first; i < last; ++i) {
            Node* child = children.data()[i];
            child->retain();
            _stack.push_back(child);
        }
    }
    ~NodeSnapshot() {
        // Indexed access: a release may run a destructor that takes its own snapshot.
        for (size_t i = 0; i < _count; ++i)
            _stack[_start + i]->release();
        // Cut back after the releases, so that a snapshot taken by a destructor builds above these
        // entries and does not overwrite them.
        _stack.resize(_start);
    }
    // A copy would release the same references a second time.
    NodeSnapshot(const NodeSnapshot&) = delete;
    NodeSnapshot& operator=(const NodeSnapshot&) = delete;

    size_t size() const { return _count; }
    // Read by index each time: a nested snapshot may grow the vector and move its storage, which
    // would leave a kept pointer dangling.
    Node* at(size_t i) const { return _stack[_start + i]; }

private:
    std::vector<Node*>& _stack;
    size_t _start;
    size_t _count;
};

Node* Node::create() {
    return createRef(new (std::nothrow) Node());
}

Node::Node() {
    stampChildren();
}

void Node::stampChildren() {
    // Atomic only for nodes made off the game thread; a child list changes on one thread.
    static std::atomic<uint64_t> lastStamp{0};
    // Stamps are unique across nodes, so a different value means a different or changed list.
    // Relaxed order is enough because only uniqueness counts, and the + 1 makes the first stamp 1,
    // leaving 0 unused.
    _childrenStamp = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

Node::~Node() {
    Director* director = Director::getInstance();
    // The managers know this node by its address, so its entries have to go before the memory
    // does.
    director->getActionManager()->dropTarget(this);
    director->getScheduler()->unscheduleUpdate(this);
    director->getEventDispatcher()->removeListenersForNode(this, false);
    // A child that someone else still holds outlives this node and must not keep a pointer to it.
    for (Node* child : _children)
        child->_parent = nullptr;
    _children.clear();
}

bool Node::init() {
    return true;
}

// --- Children ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) return;
    addChild(child, child->_localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    addChild(child, localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node: addChild with a null child ignored");
        return;
    }
    // One _parent field can name one parent, so a second add is refused. Where assert is compiled
    // in it stops here; otherwise the call is logged and ignored.
    if (child->_parent) {
        log("Node: addChild of a node that already has a parent ignored (tag %d)", child->_tag);
        assert(!child->_parent && "node added twice");
        return;
    }
    // A root added under its own subtree would make a loop that every walk follows forever.
    for (const Node* n = this; n; n = n->_parent) {
        if (n == child) {
            log("Node: addChild of the node itself or an ancestor ignored (tag %d)", child->_tag);
            assert(n != child && "node added under itself");
            return;
        }
    }
    // Z order and arrival must be in place before insertChildSorted(), which compares them.
    child->_localZOrder = localZOrder;
    child->_tag = tag;
    child->_orderOfArrival = gNextArrival++;
    insertChildSorted(child);
    child->_parent = this;
    child->markTransformDirty();
    // Inherited colour and opacity are settled before onEnter(), so an enter handler already sees
    // the displayed values.
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_running) {
        // The enter handler may remove the child again, which could otherwise free it in the
        // middle of its own call.
        RefPtr<Node> hold(child);
        child->onEnter();
    }
}

void Node::insertChildSorted(Node* child) {
    auto& data = _children.data();
    // The new child has the highest arrival number, so it lands behind siblings of equal z order:
    // adding order 0 to -1, 0, 0, 5 puts it at index 3.
    auto it = std::upper_bound(data.begin(), data.end(), child, [](const Node* a, const Node* b) {
        return a->_localZOrder < b->_localZOrder ||
               (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    });
    _children.insert(static_cast<size_t>(it - data.begin()), child);
    stampChildren();
}

void Node::reorderChild(Node* child) {
    auto& data = _children.data();
    // The child is found by a linear search because its z order has already changed and the list
    // is no longer sorted around it. Its arrival number stays, so among its new equals it takes
    // its place by age.
    auto it = std::find(data.begin(), data.end(), child);
    if (it == data.end()) return;
    data.erase(it); // keeps the reference: it goes straight back in
    auto pos = std::upper_bound(data.begin(), data.end(), child, [](const Node* a, const Node* b) {
        return a->_localZOrder < b->_localZOrder ||
               (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    });
    data.insert(pos, child);
    stampChildren();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The list may own the last reference; this one keeps the child alive through its handlers and
    // the steps after them.
    RefPtr<Node> hold(child);
    // Exit and clean-up run while the child is still linked, so its handlers can still reach the
    // parent and the scene.
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // An exit handler may already have moved the child elsewhere.
    if (child->_parent != this) return;
    child->_parent = nullptr;
    child->markTransformDirty();
    // White and 255 are the neutral parent values: the detached subtree goes back to showing its
    // own colour and opacity.
    if (_cascadeColorEnabled) child->updateDisplayedColor(Color3B::WHITE);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(255);
    _children.eraseObject(child);
    stampChildren();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    if (_children.empty()) return;
    // Children added by an exit handler during the loop are not in the copy and stay. Those that a
    // handler moved elsewhere are skipped by the parent test.
    NodeSnapshot snapshot(_children);
    for (size_t i = 0; i < snapshot.size(); ++i) {
        Node* child = snapshot.at(i);
        if (child->_parent == this) detachChild(child, cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (!_parent) return;
    // The removal may drop the last outside reference; this delays destruction until the call has
    // returned.
    RefPtr<Node> hold(this);
    _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children in list order, so among duplicate tags the lowest z order, then the
    // earliest arrival, wins.
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Scene* Node::getScene() {
    for (Node* n = this; n; n = n->_parent)
        if (Scene* scene = n->asScene()) return scene;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;
    _localZOrder = z;
    // The parent's list is sorted by this value, so it has to be re-sorted at once.
    if (_parent) _parent->reorderChild(this);
}

// --- Geometry ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    // An absolute position ends the normalized mode; the last of the two setters called decides.
    _usingNormalizedPosition = false;
    markTransformDirty();
}

void Node::setPosition(float x, float y) {
    setPosition(Vec2(x, y));
}

Vec2 Node::resolveNormalizedPosition() const {
    // The fraction is of the parent's content size: (0.5, 0.25) in a parent of 800 x 600 gives
    // (400, 150). Without a parent there is nothing to scale by, and the result is the origin.
    if (!_parent) return Vec2::ZERO;
    const Size& s = _parent->_contentSize;
    return {_normalizedPosition.x * s.width, _normalizedPosition.y * s.height};
}

void Node::setNormalizedPosition(const Vec2& fraction) {
    _normalizedPosition = fraction;
    _usingNormalizedPosition = true;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorForPosition(bool ignore) {
    _ignoreAnchorForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    _visible = visible;
}

// --- Transforms ----------------------------------------------------------------------------

Mat4 Node::getNodeToParentTransform() const {
    const Affine& l = localTransform();
    return Mat4::affine(l.a, l.b, l.c, l.d, l.tx, l.ty);
}

// parent x local, with the same arithmetic as Mat4::timesAffine.
Mat4 Node::timesLocal(const Mat4& parent, const Affine& l) {
    // The matrix is stored by columns. The copy supplies the third one, which a flat transform
    // leaves alone; the loop rewrites the two axes and the translation.
    Mat4 r = parent;
    for (int row = 0; row < 4; ++row) {
        const float x = parent.m[row], y = parent.m[4 + row];
        r.m[row] = x * l.a + y * l.b;
        r.m[4 + row] = x * l.c + y * l.d;
        r.m[12 + row] = x * l.tx + y * l.ty + parent.m[12 + row];
    }
    return r;
}

const Node::Affine& Node::computeLocalTransform() const {
    // The trigonometry only when the rotation changed: most nodes are never rotated, and
    // most moves change only the position.
    if (_rotation != _trigRotation) {
        const float radians = degreesToRadians(_rotation);
        _cos = std::cos(radians);
        _sin = std::sin(radians);
        _trigRotation = _rotation;
    }
    const float c = _cos, s = _sin;
    // Clockwise rotation in a y-up frame: x' = c x + s y, y' = -s x + c y.
    const float a = c * _scaleX, b = -s * _scaleX;
    // Named cc because c already holds the cosine. At 90 degrees and scale 1, c is 0 and s is 1,
    // so the point (1, 0) turns to (0, -1), which is clockwise.
    const float cc = s * _scaleY, d = c * _scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = getPosition();
    // With the anchor ignored, position names the unscaled, unrotated lower-left corner, yet scale
    // and rotation still work around the anchor.
    if (_ignoreAnchorForPosition) origin += anchor;
    // The translation is chosen so that the anchor lands on the origin point. A 100 x 50 node with
    // anchor (0.5, 0.5) at (200, 100), unscaled and unrotated, gets tx = 200 - 50 = 150 and ty =
    // 100 - 25 = 75.
    const float tx = origin.x - (a * anchor.x + cc * anchor.y);
    const float ty = origin.y - (b * anchor.x + d * anchor.y);
    _local = {a, b, cc, d, tx, ty};
    _transformDirty = false;
    return _local;
}

Mat4 Node::getNodeToWorldTransform() const {
    // Climbs to the root, putting each parent's matrix on the left. The product is not cached, so
    // callers converting many points do better to keep the matrix.
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().getInversed();
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The AR variants measure from the anchor: in a 100 x 50 node with anchor (0.5, 0.5), the
    // point (0, 0) stands for (50, 25) in node space.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Rect Node::getBoundingBox() const {
    const Mat4 t = getNodeToParentTransform();
    // Four corners are needed because rotation or a negative scale can make a different one the
    // extreme. A 100 x 50 node turned by 90 degrees gives a box of 50 x 100 in the parent's space.
    const Vec2 corners[4] = {t.transformPoint({0, 0}), t.transformPoint({_contentSize.width, 0}),
                             t.transformPoint({0, _contentSize.height}),
                             t.transformPoint({_contentSize.width, _contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- Colour and opacity --------------------------------------------------------------------

Color3B Node::parentDisplayedColorForChildren() const {
    return _cascadeColorEnabled ? _displayedColor : Color3B::WHITE;
}

void Node::setColor(const Color3B& color) {
    // The node's own colour is kept apart from the displayed one, so the product can be worked out
    // again without piling up rounding loss.
    _realColor = color;
    updateDisplayedColor(_parent && _parent->_cascadeColorEnabled ? _parent->_displayedColor
                                                                  : Color3B::WHITE);
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacityEnabled ? _parent->_displayedOpacity : 255);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = multiplyColors(_realColor, parentColor);
    if (_cascadeColorEnabled)
        for (Node* child : _children)
            child->updateDisplayedColor(_displayedColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Own opacity 128 under a parent displayed at 128 shows as 64. The recursion ends at a node
    // with cascading off, since its children do not depend on it.
    _displayedOpacity = multiplyBytes(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled)
        for (Node* child : _children)
            child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    // Children now derive from our displayed colour, or fall back to their own.
    const Color3B base = parentDisplayedColorForChildren();
    for (Node* child : _children)
        child->updateDisplayedColor(base);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    const uint8_t base = enabled ? _displayedOpacity : 255;
    for (Node* child : _children)
        child->updateDisplayedOpacity(base);
}

Color4B Node::getDrawColor() const {
    Color4B c(_displayedColor, _displayedOpacity);
    // Premultiplies the colour by the displayed alpha for blending that expects it: (200, 100, 0)
    // at alpha 128 becomes (100, 50, 0), with alpha unchanged.
    if (_opacityModifyRGB) {
        c.r = multiplyBytes(c.r, c.a);
        c.g = multiplyBytes(c.g, c.a);
        c.b = multiplyBytes(c.b, c.a);
    }
    return c;
}

// --- Life cycle ----------------------------------------------------------------------------

void Node::suspendTargets() {
    Director* director = Director::getInstance();
    director->getActionManager()->pauseTarget(this);
    director->getScheduler()->pauseTarget(this);
    director->getEventDispatcher()->pauseListenersForNode(this, false);
}

void Node::resumeTargets() {
    Director* director = Director::getInstance();
    director->getActionManager()->resumeTarget(this);
    director->getScheduler()->resumeTarget(this);
    director->getEventDispatcher()->resumeListenersForNode(this, false);
}

void Node::onEnter() {
    // Set before the children are walked: a child added by a handler meanwhile is then entered by
    // addChild() itself, and the _running test below keeps it from entering twice.
    _running = true;
    // Entering also ends an earlier pause(), so a node that should enter paused has to be paused
    // after this call.
    _paused = false;
    resumeTargets();
    if (_children.empty()) return;
    NodeSnapshot snapshot(_children);
    for (size_t i = 0; i < snapshot.size(); ++i) {
        Node* child = snapshot.at(i);
        // Entered already when added by an earlier sibling's onEnter.
        if (child->_parent == this && !child->_running) child->onEnter();
    }
}

void Node::onExit() {
    // The mirror of onEnter(): children leave first, while this node still counts as running.
    if (!_children.empty()) {
        NodeSnapshot snapshot(_children);
        for (size_t i = 0; i < snapshot.size(); ++i) {
            Node* child = snapshot.at(i);
            if (child->_parent == this && child->_running) child->onExit();
        }
    }
    _running = false;
    _paused = true;
    suspendTargets();
}

void Node::cleanup() {
    // Clears actions, update and listeners through the whole subtree but leaves the nodes linked.
    // A node used again afterwards needs them set up anew.
    stopAllActions();
    unscheduleUpdate();
    Director::getInstance()->getEventDispatcher()->removeListenersForNode(this, false);
    if (_children.empty()) return;
    NodeSnapshot snapshot(_children);
    for (size_t i = 0; i < snapshot.size(); ++i)
        snapshot.at(i)->cleanup();
}

void Node::pause() {
    // The flag is kept besides the managers' own state, because runAction() and scheduleUpdate()
    // read it to start new work paused.
    _paused = true;
    suspendTargets();
}

void Node::resume() {
    _paused = false;
    // Off the running scene the node stays suspended until its onEnter.
    if (_running) resumeTargets();
}

// --- Drawing -------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t flags) {
    // A hidden node takes its subtree with it, as the children are visited from here.
    if (!_visible) return;
    if (!_children.empty()) {
        visitWithChildren(renderer, parentTransform, flags);
        return;
    }
    // A leaf that draws nothing has no use for its world transform.
    if (!_drawsNothing) draw(renderer, timesLocal(parentTransform, localTransform()), flags);
}

void Node::visitWithChildren(Renderer& renderer, const Mat4& parentTransform, uint32_t flags) {
    const Mat4 transform = timesLocal(parentTransform, localTransform());
    NodeSnapshot snapshot(_children);
    size_t i = 0;
    // Children with negative z order are drawn behind the node, the rest in front. The sorted list
    // makes one split enough: orders -2, -1, 0, 3 give two children, the node itself, then two
    // children.
    for (; i < snapshot.size(); ++i) {
        Node* child = snapshot.at(i);
        if (child->_localZOrder >= 0) break;
        child->visit(renderer, transform, flags);
    }
    if (!_drawsNothing) draw(renderer, transform, flags);
    for (; i < snapshot.size(); ++i)
        snapshot.at(i)->visit(renderer, transform, flags);
}

void Node::visitChildren(Renderer& renderer, const Mat4& parentTransform, uint32_t flags, size_t first,
                         size_t last) {
    // A last beyond the list is cut to its end, and an empty range draws nothing. The node's own
    // draw() is not called here, and parentTransform is its parent's matrix, as in visit().
    last = std::min(last, _children.size());
    if (first >= last) return;
    const Mat4 transform = timesLocal(parentTransform, localTransform());
    // A retained copy of the range alone, as a whole visit holds the whole list.
    NodeSnapshot snapshot(_children, first, last);
    for (size_t i = 0; i < snapshot.size(); ++i)
        snapshot.at(i)->visit(renderer, transform, flags);
}

void Node::draw(Renderer&, const Mat4&, uint32_t) {
    // Reaching this base version shows that the node has no drawing of its own, so later visits
    // skip the call. An override must therefore not call Node::draw(), or it would stop being
    // drawn.
    _drawsNothing = true;
}

// --- Actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Started paused while the node is off the stage or paused; onEnter() or resume() sets it
    // going through resumeTargets().
    Director::getInstance()->getActionManager()->addAction(action, this, !_running || _paused);
    return action;
}

void Node::stopAction(Action* action) {
    // An action started on another node is left alone, so a stale pointer to someone else's
    // running action does no harm to that node.
    if (!action || action->getOriginalTarget() != this) return;
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Per-frame update ----------------------------------------------------------------------

void Node::scheduleUpdate() {
    // Follows the same rule as runAction(): scheduling before the node enters is allowed, and the
    // updates wait until it does.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, !_running || _paused);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const {
    return Director::getInstance()->getScheduler()->isUpdateScheduled(this);
}

void Node::update(float) {}

} // namespace engine
