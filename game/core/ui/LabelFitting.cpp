#include "core/ui/LabelFitting.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

namespace {
constexpr float kScaleStep = 0.05f;
constexpr float kMinScale = 0.1f;
} // namespace

void scaleLabelWithContentSize(engine::Label* label, const engine::Size& box, float startScale) {
    if (!label) {
        engine::log("scaleLabelWithContentSize: no label");
        return;
    }
    label->setScale(1.0f);
    float scale = std::isfinite(startScale) && startScale > kMinScale ? startScale : kMinScale;
    while (true) {
        label->setMaxLineWidth(box.width / scale);
        const engine::Size size = label->getContentSize();
        if (size.width <= box.width / scale && size.height <= box.height / scale) break;
        scale -= kScaleStep;
        if (scale <= kMinScale) {
            // The floor is taken as it is: the text keeps the wrapping of the last step tried.
            scale = kMinScale;
            break;
        }
    }
    label->setScale(scale);
}
