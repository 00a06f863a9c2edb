/*
 * Builds a keyboard listener through createRef, with an init step that always succeeds.
 */
#include "engine/events/KeyboardListener.h"

namespace engine {

KeyboardListener* KeyboardListener::create() {
    return createRef(new (std::nothrow) KeyboardListener(), [](KeyboardListener*) { return true; });
}

} // namespace engine
