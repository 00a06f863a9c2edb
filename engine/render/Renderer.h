#pragma once
// The frame's command list. The director calls beginFrame, visits the running
// scene into it, then endFrame, which executes the list on the backends.
namespace engine {

class Renderer {
public:
    void beginFrame();
    void endFrame();
};

} // namespace engine
