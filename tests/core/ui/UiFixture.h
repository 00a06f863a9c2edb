#pragma once
// UI-kit tests: the engine fixture with this folder's data (test sheets, layouts, a font of
// round numbers) searched first, a running scene to put screens in, and touch helpers.
#include <string>

#include "common/ScreenFixture.h"
#include "engine/base/Geometry.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

class UiTest : public ScreenTest {
protected:
    void SetUp() override;

    void tap(const engine::Vec2& viewPoint, int id = 0) { tapAt(viewPoint, id); }

    // "uiTiny.fnt": every character 10 points wide, lines 20 points high.
    static constexpr const char* kTinyFont = "uiTiny.fnt";
};
