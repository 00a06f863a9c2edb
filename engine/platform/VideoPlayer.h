#pragma once
// The video player node. No decoding: a clip "plays" for its stand-in
// duration (2 s unless set) of unscaled time and draws a grey rectangle of
// its content size. Events arrive during frame steps, never inside play().
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

enum class VideoEvent { Playing, Paused, Stopped, Completed, Failed };

class VideoPlayer : public Node {
public:
    using EventCallback = std::function<void(VideoPlayer* sender, VideoEvent event)>;

    static VideoPlayer* create(); // autoreleased

    void setFileName(const std::string& name);
    const std::string& getFileName() const { return _fileName; }
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    void play();
    bool isPlaying() const { return _phase == Phase::Playing; }
    void setEventCallback(EventCallback callback) { _callback = std::move(callback); }

    // Tests.
    void setStandInDuration(double seconds) { _duration = seconds; }
    void injectEvent(VideoEvent event); // delivered at the next frame step

    void update(float dt) override;
    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    VideoPlayer() = default;
    bool init();

private:
    enum class Phase { Idle, Starting, Playing, Done };
    void send(VideoEvent event);

    std::string _fileName;
    bool _touchEnabled = false;
    double _duration = 2.0;
    double _startedAt = 0.0;
    bool _fileMissing = false;
    Phase _phase = Phase::Idle;
    bool _hasInjected = false;
    VideoEvent _injected = VideoEvent::Paused;
    EventCallback _callback;
};

} // namespace engine
