/*
 * Opens the backend that the options ask for and, for OpenGL ES, prepares its draw states. Both
 * steps hide the choice from the caller, who holds a plain DrawingBackend throughout.
 */
#include "HostBackend.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/render/GlBackend.h"
#include "engine/render/SdlBackend.h"

namespace host {

namespace {

// One body serves both backends because their two create functions have the same names and
// arguments. A backend that could not be made is destroyed on return, and the caller gets null.
template <typename Backend> std::unique_ptr<engine::DrawingBackend> open(const HostOptions& o) {
    auto backend = std::make_unique<Backend>();
    const bool made = o.headless ? backend->createOffscreen(o.width, o.height)
                                 : backend->createWindow("skerrin", o.width, o.height);
    if (!made) return nullptr;
    return backend;
}

} // namespace

std::unique_ptr<engine::DrawingBackend> openBackend(const HostOptions& options) {
    if (options.renderer == HostRenderer::Gl) {
        if (auto gl = open<engine::GlBackend>(options)) {
            // The host's only drawing backend: a sheet's pixels are not kept beside its copy.
            static_cast<engine::GlBackend*>(gl.get())->setReleasesCopiedPixels(true);
            return gl;
        }
        engine::logWarning("skerrin: no OpenGL ES context could be made; drawing with the software renderer");
    }
    // Reached when software was asked for and also when OpenGL ES failed.
    return open<engine::SdlBackend>(options);
}

void warmUpBackend(engine::DrawingBackend& backend) {
    // Gives null for the software backend, which has no states to build, so the caller need not
    // know which one it holds.
    auto* gl = dynamic_cast<engine::GlBackend*>(&backend);
    if (!gl) return;
    const auto start = std::chrono::steady_clock::now();
    const int states = gl->warmUpDrawStates();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::log("skerrin: %d draw states built ahead in %.0f ms", states, ms);
}

} // namespace host
