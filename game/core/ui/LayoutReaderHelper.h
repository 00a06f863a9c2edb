#pragma once
// Reads screen layouts at one scale for the whole process. For now it holds that scale, which
// the launch sets before any layout is read; the reading itself joins it with the UI kit.
class LayoutReaderHelper {
public:
    static void initWithScaleFactor(float scale); // 2 / content scale factor
    static float getScaleFactor();

    LayoutReaderHelper() = delete;
};
