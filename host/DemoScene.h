#pragma once
// The host's own showcase of the engine: colour layers, sprites (one with a
// picture, one whose art is not drawn yet), labels and a particle system.
// Shown with --demo, in place of the game's first scene.
namespace engine {
class Scene;
}

namespace host {
engine::Scene* createDemoScene(); // autoreleased
} // namespace host
