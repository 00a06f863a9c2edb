/*
 * Shows text as textured quads, one for each visible glyph. Changes to the text, width limit or
 * alignment run relayout at once, which decodes the text, lets the font place it in pixels and
 * sets the content size in points. draw reuses that stored layout and does no measuring. The font
 * and its page textures are fixed at init and must be there before the first relayout.
 */
#include "engine/scene/Label.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/BitmapFontCache.h"

namespace engine {

Label* Label::createWithBitmapFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment, float maxLineWidth) {
    return createRef(new (std::nothrow) Label(),
                     [&](Label* l) { return l->initWithBitmapFont(fntFile, text, alignment, maxLineWidth); });
}

bool Label::initWithBitmapFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               float maxLineWidth) {
    if (!Node::init()) return false;
    BitmapFont* font = BitmapFontCache::getInstance().getFont(fntFile);
    if (!font) return false;
    _fontFile = fntFile;
    _font = font;
    loadPages();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _text = text;
    _alignment = alignment;
    // NaN, infinite and negative limits mean no wrapping, as in setMaxLineWidth.
    _maxLineWidth = std::isfinite(maxLineWidth) && maxLineWidth > 0.0f ? maxLineWidth : 0.0f;
    relayout();
    return true;
}

// Page images come from the texture cache, which logs a missing one; the label
// then measures as usual and draws nothing of that page.
void Label::loadPages() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    _pages.clear();
    for (int page = 0; page < BitmapFont::kMaxPages; ++page) {
        const std::string& file = _font->getPageFile(page);
        if (file.empty()) continue;
        // The vector is indexed by page id, so undeclared pages before this one stay as null
        // entries.
        _pages.resize(static_cast<size_t>(page) + 1);
        if (cache) _pages[static_cast<size_t>(page)] = cache->addImage(file);
    }
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    if (!std::isfinite(width) || width < 0.0f) width = 0.0f;
    if (width == _maxLineWidth) return;
    _maxLineWidth = width;
    relayout();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    relayout();
}

// Neither glyph positions nor content size depend on the shadow, so no relayout is needed.
void Label::enableShadow(const Color4B& color, const Size& offset, int) {
    _shadowEnabled = true;
    _shadowColor = color;
    _shadowOffset = offset;
}

void Label::relayout() {
    // Kept for drawing, so that quads use the same factor as the layout. With factor 2 a limit of
    // 100 points is 200 pixels, and a line of 180 pixels measures 90 points.
    _scale = Director::getInstance()->getContentScaleFactor();
    BitmapFont::decodeUtf8(_text, _codePoints);
    _font->layout(_codePoints, _maxLineWidth * _scale, _alignment, _layout);
    ++_layoutCount;
    setContentSize(
        Size(static_cast<float>(_layout.width) / _scale, static_cast<float>(_layout.height) / _scale));
}

void Label::addGlyphQuads(Renderer& renderer, const Mat4& transform, const Vec2& offset,
                          const Color4B& color) {
    QuadCommand command;
    command.blend = _blendFunc;
    command.globalZ = getGlobalZOrder();
    command.source.type = "Label";
    command.source.tag = getTag();
    command.source.name = getName();
    command.source.detail = _text;
    const float inverse = 1.0f / _scale;
    for (const PlacedGlyph& g : _layout.glyphs) {
        const BitmapFontChar& c = *g.glyph;
        // Glyphs without an image, such as a typical space, still advanced the pen in the layout
        // but need no quad.
        if (c.width == 0 || c.height == 0) continue;
        const size_t page = static_cast<size_t>(c.page);
        // A char line may name a page that has no page line, so the index is checked here.
        Texture* texture = page < _pages.size() ? _pages[page].get() : nullptr;
        if (!texture || texture->getPixelsWide() == 0 || texture->getPixelsHigh() == 0) continue;
        const float tw = static_cast<float>(texture->getPixelsWide());
        const float th = static_cast<float>(texture->getPixelsHigh());
        // Page pixels become fractions of the texture's real size: x 32 on a 256 wide page gives
        // 0.125.
        TexRect uv{c.x / tw, c.y / th, (c.x + c.width) / tw, (c.y + c.height) / th};
        Rect rect(g.x * inverse + offset.x, g.y * inverse + offset.y, c.width * inverse, c.height * inverse);
        command.texture = texture;
        command.quad = Quad::fromRect(transform, rect, color, uv);
        renderer.addQuad(command);
    }
}

void Label::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (_layout.glyphs.empty() || _pages.empty()) return;
    const Color4B color = getDrawColor();
    if (_shadowEnabled) {
        Color4B shadow = _shadowColor;
        // Scales the shadow's alpha by the label's opacity, rounded to nearest; opacity 255 leaves
        // it unchanged.
        shadow.a = static_cast<uint8_t>((shadow.a * getDisplayedOpacity() + 127) / 255);
        addGlyphQuads(renderer, transform, Vec2(_shadowOffset.width, _shadowOffset.height), shadow);
    }
    // Added after the shadow so that the text lies over it.
    addGlyphQuads(renderer, transform, Vec2::ZERO, color);
}

} // namespace engine
