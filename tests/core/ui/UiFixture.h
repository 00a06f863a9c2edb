#pragma once
// UI-kit tests: the engine fixture with this folder's data (test sheets, layouts, a font of
// round numbers) searched first, a running scene to put screens in, and touch helpers.
#include <string>

#include "common/GameFixture.h"
#include "engine/base/Geometry.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

class UiTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return _scene; }
    // A whole tap at a point in view coordinates (y down), one frame between began and ended.
    void tap(const engine::Vec2& viewPoint, int id = 0);
    void backKey();

    // "uiTiny.fnt": every character 10 points wide, lines 20 points high.
    static constexpr const char* kTinyFont = "uiTiny.fnt";

private:
    engine::Scene* _scene = nullptr;
};
