#include "core/ui/LayoutReaderHelper.h"

namespace {
float gLayoutScale = 2.0f;
} // namespace

void LayoutReaderHelper::initWithScaleFactor(float scale) {
    gLayoutScale = scale;
}

float LayoutReaderHelper::getScaleFactor() {
    return gLayoutScale;
}
