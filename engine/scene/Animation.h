#pragma once
// A frame animation: sprite frames shown one after another, each for the same
// delay. Played by the Animate action; the animation holds its frames.
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    // Autoreleased. Delays that are negative or not finite count as 0; loops below 1 as 1.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerFrame = 0.0f,
                                             unsigned loops = 1);

    const Vector<SpriteFrame*>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    unsigned getLoops() const { return _loops; }
    // Seconds for one pass: frames x delay per frame.
    float getDuration() const { return static_cast<float>(_frames.size()) * _delayPerUnit; }
    // Whether Animate puts the sprite's earlier frame back when it stops.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    ~Animation() override;

private:
    Animation() = default;
    bool init(const Vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops);

    Vector<SpriteFrame*> _frames;
    float _delayPerUnit = 0.0f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
