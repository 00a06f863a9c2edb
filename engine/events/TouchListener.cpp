/*
 * Builds a touch listener through createRef; its init step cannot fail.
 */
#include "engine/events/TouchListener.h"

namespace engine {

TouchListener* TouchListener::create() {
    return createRef(new (std::nothrow) TouchListener(), [](TouchListener*) { return true; });
}

} // namespace engine
