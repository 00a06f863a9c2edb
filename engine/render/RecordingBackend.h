#pragma once
// Always attached: holds the executed list of the last frame, with each entry's
// scissor and target. Tests read it through Renderer::getLastFrame().
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

class RecordingBackend : public RenderBackend {
public:
    void renderFrame(const RecordedFrame&) override {}

    const RecordedFrame& getFrame() const { return _frame; }

private:
    friend class Renderer; // the renderer records straight into the frame
    RecordedFrame _frame;
};

} // namespace engine
