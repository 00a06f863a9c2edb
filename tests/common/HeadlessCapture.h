#pragma once
// One frame (the fixture's step) drawn off-screen and kept as build/<preset>/captures/<name>.png for a person
// to look at; the frame's recorded commands come back (valid until the next step). A picture that cannot be
// made fails the test.
#include <functional>
#include <string>

namespace engine {
struct RecordedFrame;
}

const engine::RecordedFrame& captureHeadless(const std::string& name, const std::function<void()>& step);
