#pragma once
// Key codes the engine delivers. The host maps Escape and Backspace to Back.
namespace engine {

enum class KeyCode : int {
    None = 0,
    Back = 6, // the phone's back key
};

} // namespace engine
