/*
 * Plays a clip as a small state machine stepped by update, which init schedules. play only records
 * whether the name resolves to a file and arms the Starting phase; the next steps then report
 * Playing and, once the duration has passed, Completed, or report Failed alone when the file was
 * not found. An injected event uses up a whole step ahead of that machine. Both routes report
 * through send.
 */
#include "engine/platform/VideoPlayer.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"

namespace engine {

VideoPlayer* VideoPlayer::create() {
    return createRef(new (std::nothrow) VideoPlayer(), [](VideoPlayer* v) { return v->init(); });
}

bool VideoPlayer::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void VideoPlayer::setFileName(const std::string& name) {
    _fileName = name;
}

// May be called again in whatever phase the clip is: the next step starts it afresh with a new
// _startedAt. The file is looked up here, so a later setFileName does not change the outcome of
// this start.
void VideoPlayer::play() {
    _fileMissing = FileUtils::getInstance()->fullPathFor(_fileName).empty();
    if (_fileMissing) log("VideoPlayer: can not find %s", _fileName.c_str());
    _phase = Phase::Starting;
}

// Holds one event: a second call before the next step replaces the first.
void VideoPlayer::injectEvent(VideoEvent event) {
    _injected = event;
    _hasInjected = true;
}

void VideoPlayer::send(VideoEvent event) {
    if (!_callback) return;
    RefPtr<VideoPlayer> hold(this); // the callback may remove us
    // Called through a copy, since the callback may set another one and so destroy the function
    // that is running.
    auto callback = _callback;
    callback(this, event);
}

// Runs on the unscaled clock: a slowed game does not slow the clip.
void VideoPlayer::update(float) {
    double now = Director::getInstance()->getTotalTime();
    if (_hasInjected) {
        _hasInjected = false;
        VideoEvent event = _injected;
        // Playing and Paused leave the phase alone, so the clip's clock runs on and Completed
        // still comes.
        if (event == VideoEvent::Stopped || event == VideoEvent::Completed || event == VideoEvent::Failed)
            _phase = Phase::Done;
        send(event);
        return;
    }
    switch (_phase) {
    case Phase::Starting:
        if (_fileMissing) {
            // The phase changes before send, here and below, so that a callback calling play()
            // again is not overwritten on return.
            _phase = Phase::Done;
            send(VideoEvent::Failed);
        } else {
            _phase = Phase::Playing;
            _startedAt = now;
            send(VideoEvent::Playing);
        }
        break;
    case Phase::Playing:
        if (now - _startedAt >= _duration) {
            _phase = Phase::Done;
            send(VideoEvent::Completed);
        }
        break;
    default:
        break;
    }
}

void VideoPlayer::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    QuadCommand command;
    command.quad =
        Quad::fromRect(transform, Rect(Vec2::ZERO, size), Color4B(128, 128, 128, getDisplayedOpacity()));
    command.source.type = "VideoPlayer";
    command.source.tag = getTag();
    command.source.name = getName();
    command.source.detail = _fileName;
    renderer.addQuad(command);
}

} // namespace engine
