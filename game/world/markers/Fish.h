#pragma once
// A fish (kind 33): swims under the sea surface along random paths of four cubic Bezier segments,
// forever: it waits (hidden at first, later beyond the edge where it ended), swims one path of
// 20 path-seconds (5 per segment, each segment at its own speed factor of 1 to 2.98) and swims
// back the other way. A fish made while a fish mission was open glows and stays catchable even
// after the mission is accomplished; player 1's soldier catches it by touching it, which counts
// it and starts a new path. It never leaves and cannot be shot.
//
// All fish share the next direction (rightwards first, flipping at each fish) and the next
// picture (1 to 5 in turn) for the life of the program. Draws rand() for its waits, paths and
// speed factors. Game thread only.
#include <vector>

#include "play/GameEntity.h"

class Fish : public GameEntity {
public:
    static constexpr int kSpriteTag = 1;
    static constexpr float kPathTime = 20.0f;   // path-seconds of a whole path
    static constexpr float kSegmentTime = 5.0f; // path-seconds of one segment

    static Fish* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;

    // Sets the wait to (rand() % 10) x 0.1 x 20 s and returns it.
    float randomWaitTime();
    static engine::Vec2 bezierSolver(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2,
                                     const engine::Vec2& p3, float u);
    // A new path of 16 control points from the edge of the current direction to the far side.
    void randomPoints();

    bool isCatchable() const { return _catchable; }
    bool isSwimmingRightwards() const { return _rightwards; }
    float getWait() const { return _wait; }
    float getPathTime() const { return _pathTime; }
    float getSpeedFactor() const { return _speedFactor; }
    const std::vector<engine::Vec2>& getPathPoints() const { return _points; }

protected:
    Fish() = default;
    bool init();

private:
    void newPath();
    bool _rightwards = true;
    std::vector<engine::Vec2> _points;
    float _pathTime = 0.0f;
    float _speedFactor = 1.0f;
    float _wait = 0.0f;
    int _segment = -1;
    bool _catchable = false;
};
