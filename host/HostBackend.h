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

// Once the game's programs are loaded (after its launch), before the first frame: the GL
// backend draws their usual states ahead, so that no frame pays for the driver's first build of
// them (on a CPU rasteriser a few to a hundred milliseconds each). Logs what it drew and took.
void warmUpBackend(engine::DrawingBackend& backend);

} // namespace host
