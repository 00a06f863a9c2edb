#pragma once
// The backend that draws the host's frames, as --renderer asks.
#include <memory>

#include "HostOptions.h"

namespace engine {
class DrawingBackend;
}

namespace host {

// A window or an off-screen picture of the options' size, drawn with OpenGL ES when asked
// and a context can be made (else, with one log line, with SDL's software renderer). Null
// when neither can be made.
std::unique_ptr<engine::DrawingBackend> openBackend(const HostOptions& options);

} // namespace host
