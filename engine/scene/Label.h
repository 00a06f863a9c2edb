#pragma once
// A line or block of text in a bitmap font. Its content size is measured from
// the font file (advances plus kerning, widest line; lines x line height; both
// divided by the content scale factor), so it is exact before anything is drawn.
// Anchor (0.5, 0.5). Labels cascade nothing: their colour and opacity tint their
// own glyphs. Game thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    // The font is found through the search paths ("fontMedium.fnt"). maxLineWidth
    // in points, 0 for no wrapping. Autoreleased; null (one log line) when the font
    // is missing or unreadable. A font whose page image is missing still measures
    // and draws nothing.
    static Label* createWithBitmapFont(const std::string& fntFile, const std::string& text,
                                       TextHAlignment alignment = TextHAlignment::Left,
                                       float maxLineWidth = 0);

    // UTF-8. The same text does nothing; other text is laid out at once.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    // Points; 0 for none. Words wrap greedily at spaces; a single word wider than
    // the width stays whole on its line; "\n" always breaks.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // Places each line within the content width.
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }

    // The shadow is drawn under the text at `offset` (points); blur is accepted and
    // ignored. It leaves the content size alone.
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blur = 0);
    void disableShadow() { _shadowEnabled = false; }
    bool isShadowEnabled() const { return _shadowEnabled; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    const std::string& getFontFile() const { return _fontFile; } // as given
    BitmapFont* getFont() const { return _font.get(); }
    size_t getLineCount() const { return _layout.lineWidths.size(); }
    // Glyphs placed by the last layout, and how many layouts ran (tests, benchmarks).
    size_t getGlyphCount() const { return _layout.glyphs.size(); }
    unsigned getLayoutCount() const { return _layoutCount; }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Label() = default;
    bool initWithBitmapFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                            float maxLineWidth);

private:
    void relayout();
    void loadPages();
    void addGlyphQuads(Renderer& renderer, const Mat4& transform, const Vec2& offset, const Color4B& color);

    std::string _fontFile;
    RefPtr<BitmapFont> _font;
    std::vector<RefPtr<Texture>> _pages; // by page id; null when the image is missing
    std::string _text;
    std::u32string _codePoints; // reused between layouts
    TextLayout _layout;         // reused between layouts
    unsigned _layoutCount = 0;
    float _maxLineWidth = 0.0f;
    TextHAlignment _alignment = TextHAlignment::Left;
    float _scale = 1.0f; // content scale factor at the last layout

    bool _shadowEnabled = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset{2, -2};
    BlendFunc _blendFunc = kAlphaNonPremultiplied;
};

} // namespace engine
