/*
 * Builds requests on the heap through createRef.
 */
#include "engine/platform/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    // A failed allocation passes null to createRef instead of throwing.
    return createRef(new (std::nothrow) HttpRequest());
}

} // namespace engine
