#pragma once
// The node tree. A parent retains its children; children are always kept sorted
// by (local z, arrival), arrival being stamped at addChild and kept when z changes.
// That order is the iteration, drawing and (reversed) input order.
//
// Units: points, y up; rotation in degrees clockwise; colours and opacity 0..255.
// Everything here runs on the game thread only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

class Action;
class Renderer;
class Scene;

constexpr int kInvalidTag = -1;

class Node : public Ref {
public:
    static Node* create(); // autoreleased

    // --- Children --------------------------------------------------------------------------
    // The first two forms call the third with the child's own z and tag. Adding a node that
    // already has a parent, or adding a node under itself or one of its descendants, is a
    // programming error (asserts in debug, ignored otherwise). When
    // this node is running the child's onEnter runs before addChild returns, the child listed.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Removing a node that is not a child does nothing. With cleanup the subtree's actions,
    // updates and listeners go; without, they stay, suspended while off the running scene.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    Node* getChildByTag(int tag) const; // first direct child with the tag, or null
    const Vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    // A stamp of the child list, new with each addition, removal or reorder and unique among
    // all nodes over the process's life: an equal stamp on the same node means the same list.
    uint64_t getChildrenStamp() const { return _childrenStamp; }
    Node* getParent() const { return _parent; }
    Scene* getScene(); // the nearest Scene among this node and its ancestors, or null
    bool isRunning() const { return _running; }

    // --- Order and identity ----------------------------------------------------------------
    void setLocalZOrder(int z); // moves the node at once to its place by (z, original arrival)
    int getLocalZOrder() const { return _localZOrder; }
    void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; } // never owned or freed
    void* getUserData() const { return _userData; }

    // --- Geometry --------------------------------------------------------------------------
    // All position changes the engine makes go through setPosition(const Vec2&).
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    void setPositionX(float x) { setPosition(Vec2(x, getPosition().y)); }
    void setPositionY(float y) { setPosition(Vec2(getPosition().x, y)); }
    // The point position; while a normalised position is set it is resolved against the
    // parent's current content size.
    Vec2 getPosition() const {
        if (!_usingNormalizedPosition) return _position;
        return resolveNormalizedPosition();
    }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    // A fraction of the parent's content size, resolved whenever the transform is computed;
    // a later setPosition ends it.
    void setNormalizedPosition(const Vec2& fraction);
    const Vec2& getNormalizedPosition() const { return _normalizedPosition; }
    bool isUsingNormalizedPosition() const { return _usingNormalizedPosition; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const { // anchor x content size
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    virtual void setIgnoreAnchorForPosition(bool ignore);
    bool isIgnoreAnchorForPosition() const { return _ignoreAnchorForPosition; }
    virtual void setContentSize(const Size& size); // moves no child
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; } // meaningful when both scales are equal
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees); // clockwise
    float getRotation() const { return _rotation; }
    // Invisible nodes draw nothing of their subtree; actions, updates and listeners go on.
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // --- Transforms ------------------------------------------------------------------------
    // A point p of the node lands at position + R*S*(p - A) in the parent (A the anchor in
    // points, R the clockwise rotation, S the scale), or at position + A + R*S*(p - A) when
    // the node ignores the anchor for position.
    Mat4 getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // Relative to the anchor point instead of the node's origin.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // Any touch type with getLocation() in points, y up.
    template <typename TouchT> Vec2 convertTouchToNodeSpace(const TouchT* touch) const {
        return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
    }
    // The axis-aligned box, in the parent's space, of (0, 0, width, height).
    Rect getBoundingBox() const;

    // --- Colour and opacity ----------------------------------------------------------------
    // The displayed colour is the own colour times the parent's displayed colour when the
    // parent cascades colour, else the own colour; opacity alike. Cascading is off by default.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    // When on, the drawn colour is multiplied by the displayed opacity.
    virtual void setOpacityModifyRGB(bool modify) { _opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const { return _opacityModifyRGB; }
    // The colour drawing code puts on vertices: displayed colour and opacity, RGB scaled by
    // the opacity when opacity-modifies-RGB is on.
    Color4B getDrawColor() const;

    // --- Life cycle ------------------------------------------------------------------------
    // Base onEnter marks the node running, resumes its actions, update and listeners, then
    // enters each child (of a copy of the list) that is still its child and not yet running.
    // Base onExit exits the running children, then marks the node not running and suspends
    // its actions, update and listeners. Overriders call the base.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and update and removes listeners of the whole subtree.
    virtual void cleanup();
    // One paused state: pause() and onExit set it, resume() and onEnter clear it. pause()
    // affects this node only, not its children.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // --- Drawing ---------------------------------------------------------------------------
    // Negative-z children, then draw(), then the other children, in child order.
    virtual void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t flags);
    // The base draws nothing, and a node whose draw is the base's is not asked again:
    // overrides draw on their own and never call the base.
    virtual void draw(Renderer& renderer, const Mat4& transform, uint32_t flags);

    // --- Actions (the node does not own them; the manager holds each while it runs) -------
    Action* runAction(Action* action); // returns the action; it first steps next action tick
    void stopAction(Action* action);
    void stopActionByTag(int tag); // every action of this node with the tag
    void stopAllActions();
    Action* getActionByTag(int tag) const; // null from the step the action finished in
    size_t getNumberOfRunningActions() const;

    // --- Per-frame update ------------------------------------------------------------------
    // Runs once per frame with the scaled dt while the node is running and not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);

    bool init(); // two-phase construction is never polymorphic: each class calls its base's init itself

    // Releases the children, stops the actions and update, removes the listeners.
    ~Node() override;

protected:
    Node();

    // Scene overrides this; cheaper than a cast on every getScene().
    virtual Scene* asScene() { return nullptr; }

    // For a node that draws its children in parts: visits the children in [first, last) of
    // the child list (clamped to it) under this node's transform, as visit() visits them,
    // without this node's own draw and whatever this node's visibility.
    void visitChildren(Renderer& renderer, const Mat4& parentTransform, uint32_t flags, size_t first,
                       size_t last);

private:
    friend class NodeSnapshot;
    friend class Scheduler;

    void insertChildSorted(Node* child);
    void reorderChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    void stampChildren();
    // The visit of a node with children, kept out of line so a leaf's visit stays small.
    void visitWithChildren(Renderer& renderer, const Mat4& parentTransform, uint32_t flags);
    void markTransformDirty() { _transformDirty = true; }
    Vec2 resolveNormalizedPosition() const;
    // The node-to-parent transform's 2-D entries: [a c tx; b d ty].
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    };
    const Affine& localTransform() const {
        // A normalised position follows the parent's size, so it is never cached.
        if (!_transformDirty && !_usingNormalizedPosition) return _local;
        return computeLocalTransform();
    }
    const Affine& computeLocalTransform() const;
    static Mat4 timesLocal(const Mat4& parent, const Affine& local);
    void suspendTargets();
    void resumeTargets();
    Color3B parentDisplayedColorForChildren() const;

    // What every frame step reads comes first, in as few cache lines as it takes: the
    // flags, the children, the geometry and the cached transform (six floats, not a Mat4).
    bool _visible = true;
    bool _drawsNothing = false; // set by the base draw: visits skip the call
    mutable bool _transformDirty = true;
    bool _usingNormalizedPosition = false;
    bool _ignoreAnchorForPosition = false;
    bool _running = false;
    bool _paused = false;
    bool _updatePaused = false; // the scheduler's: this node's update waits
    int _localZOrder = 0;
    Vector<Node*> _children;
    Node* _parent = nullptr;
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    mutable Affine _local;              // cached while not dirty
    mutable float _trigRotation = 0.0f; // the rotation _cos and _sin belong to
    mutable float _cos = 1.0f;
    mutable float _sin = 0.0f;
    ptrdiff_t _updateIndex = -1; // the scheduler's: place in its update list, or -1

    Vec2 _normalizedPosition;
    uint64_t _orderOfArrival = 0;
    uint64_t _childrenStamp = 0; // set by the constructor and each change to _children
    float _globalZOrder = 0.0f;
    int _tag = kInvalidTag;
    std::string _name;
    void* _userData = nullptr;

    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
    bool _opacityModifyRGB = false;
};

} // namespace engine
