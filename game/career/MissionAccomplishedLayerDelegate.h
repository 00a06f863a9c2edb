#pragma once
// Told when the end-of-run mission screen has closed.
class MissionAccomplishedLayerDelegate {
public:
    virtual ~MissionAccomplishedLayerDelegate() = default;
    virtual void didFinishMissionAccomplished() = 0;
};
