/*
 * Lays text out into lines when the text or its style changes, but leaves the pixels until a
 * texture is asked for. Setters store a value, then call relayout() if it affects line breaks or
 * size, or just mark the texture dirty if it affects only pixels. relayout() takes metrics and
 * widths from FontCache, breaks the lines and sets the content size. getTexture(), which draw()
 * goes through, calls renderTexture() when the dirty flag is set, and that paints shadow, outline
 * and fill into one buffer. lineOrigin() places lines for both renderTexture() and
 * getTextBounds(), and relies on the lines and widths coming from the same relayout().
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Longest side of a label's pixel buffer; renderTexture() cuts off what lies beyond it at the
// right and at the bottom.
constexpr int kMaxTextureSide = 4096;

// Where one line's image goes in the label's pixel buffer, and the image itself.
struct Placed {
    TextImage image;
    int x = 0;  // buffer column of the image's left edge
    int y = 0;  // buffer row of its top edge
};

// Straight-alpha "over" of one coverage image in a colour onto the buffer.
void composite(std::vector<uint8_t>& buf, int bw, int bh, const std::vector<uint8_t>& coverage, int cw,
               int ch, int ox, int oy, const Color4B& color) {
    for (int y = 0; y < ch; ++y) {
        int dy = oy + y;
        // Rows and columns outside the buffer are skipped, as a line can reach past a buffer that
        // was cut to kMaxTextureSide.
        if (dy < 0 || dy >= bh) continue;
        for (int x = 0; x < cw; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= bw) continue;
            unsigned cov =
                coverage[static_cast<size_t>(y) * static_cast<size_t>(cw) + static_cast<size_t>(x)];
            // Coverage scaled by the colour's alpha, with 127 added to round: coverage 200 at
            // alpha 128 gives 25727 / 255 = 100.
            unsigned sa = (cov * color.a + 127u) / 255u;
            // Leaving here at zero also keeps oa at 1 or more for the divisions below.
            if (sa == 0) continue;
            uint8_t* d =
                &buf[(static_cast<size_t>(dy) * static_cast<size_t>(bw) + static_cast<size_t>(dx)) * 4u];
            // What still shows of the pixel behind. With sa 128 over an opaque pixel, da is 127
            // and oa 255, so white over black comes out as 128.
            unsigned da = d[3] * (255u - sa) / 255u;
            unsigned oa = sa + da;
            d[0] = static_cast<uint8_t>((color.r * sa + d[0] * da) / oa);
            d[1] = static_cast<uint8_t>((color.g * sa + d[1] * da) / oa);
            d[2] = static_cast<uint8_t>((color.b * sa + d[2] * da) / oa);
            d[3] = static_cast<uint8_t>(std::min(255u, oa));
        }
    }
}

// Lines are rendered in white, so alpha alone carries their shape, and composite() applies the
// real colour. An empty image gives an empty vector.
std::vector<uint8_t> alphaOf(const TextImage& image) {
    std::vector<uint8_t> a(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (size_t i = 0; i < a.size(); ++i) a[i] = image.rgba[i * 4 + 3];
    return a;
}

// A box blur of radius r, horizontally then vertically.
void boxBlur(std::vector<uint8_t>& a, int w, int h, int r) {
    if (r <= 0) return;
    std::vector<uint8_t> tmp(a.size());
    // Averaging rows and then columns gives the same square blur as a full two-dimensional window,
    // apart from rounding, with far fewer reads per pixel.
    for (int pass = 0; pass < 2; ++pass) {
        const bool horizontal = pass == 0;
        int lines = horizontal ? h : w, len = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int k) -> size_t {
                return horizontal ? static_cast<size_t>(l) * static_cast<size_t>(w) + static_cast<size_t>(k)
                                  : static_cast<size_t>(k) * static_cast<size_t>(w) + static_cast<size_t>(l);
            };
            for (int k = 0; k < len; ++k) {
                unsigned sum = 0, n = 0;
                // The window is cut at the buffer's edges and n counts only the samples read, so
                // edge pixels are not averaged with imaginary zeros. With r = 1, the row 0 0 255 0
                // 0 becomes 0 85 85 85 0.
                for (int j = std::max(0, k - r); j <= std::min(len - 1, k + r); ++j, ++n) sum += a[at(j)];
                tmp[at(k)] = static_cast<uint8_t>(sum / std::max(1u, n));
            }
        }
        // The second pass must read the first one's result; after two swaps the finished blur is
        // back in the caller's vector.
        a.swap(tmp);
    }
}

}  // namespace

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Label* Label::create() {
    return createAutoreleased<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    // Until autorelease() the label belongs to this function, so a failed init deletes it
    // directly.
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    // Even without text this fetches the line height and sets the content size.
    relayout();
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    _text = text;
    // The fields are set directly rather than through the setters, so the text is laid out once.
    // An empty font name means DEFAULT_FONT, a size of 0 or less becomes 1, and a negative
    // dimension becomes 0, which follows the text.
    _fontFile = fontFile.empty() ? DEFAULT_FONT : fontFile;
    _fontSize = fontSize > 0 ? fontSize : 1.0f;
    _dimensions = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    _hAlign = hAlignment;
    _vAlign = vAlignment;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again keeps both the layout and the rendered texture.
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    _fontFile = fontFile.empty() ? DEFAULT_FONT : fontFile;
    relayout();
}

void Label::setFontSize(float size) {
    _fontSize = size > 0 ? size : 1.0f;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    // Colour changes no widths, so the lines stay and only the pixels are made again.
    _textureDirty = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    _outlineColor = color;
    // The outline narrows the room for wrapping and adds to the content size, so a change needs a
    // new layout; 0 means no outline.
    _outlineWidth = std::clamp(width, 0, 32);
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
    // The blur's cost per pixel grows with the radius, which this caps at 16. A shadow is not part
    // of the content size, so no layout follows.
    _shadowBlur = std::clamp(blurRadius, 0, 16);
    _textureDirty = true;
}

void Label::enableBold() {
    _bold = true;
    relayout();
}

void Label::disableEffect() {
    _bold = false;
    _outlineWidth = 0;
    _shadow = false;
    relayout();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    _hAlign = alignment;
    // Alignment only moves finished lines inside the box; lineOrigin() reads it afresh at each
    // call.
    _textureDirty = true;
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    _vAlign = alignment;
    _textureDirty = true;
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlign = h;
    _vAlign = v;
    _textureDirty = true;
}

void Label::setLineSpacing(float spacing) {
    _lineSpacing = spacing;
    relayout();
}

namespace {

// A last line of one CJK character (with the punctuation it carries) takes the unit before it
// from the line above, when both fit there and the line above keeps a unit of its own.
template <class Width, class Trim>
void avoidLoneLastCharacter(const std::vector<std::string_view>& units, std::vector<std::string>& lines,
                            const std::vector<size_t>& firstUnits, const Width& width, const Trim& trimRight,
                            float maxWidth) {
    const size_t n = lines.size();
    // Goes on only if the last line is exactly one unit and the line above has at least two. With
    // four units and lines starting at 0 and 3, unit 2 moves down, giving lines of units 0-1 and
    // 2-3; with starts 0 and 1 nothing moves.
    if (n < 2 || firstUnits[n - 1] + 1 != units.size() || firstUnits[n - 1] < firstUnits[n - 2] + 2) return;
    size_t i = 0;
    // Only the first code point of the last unit decides, so a short Latin word may stay alone.
    if (!isCjkCodePoint(nextCodePoint(units.back(), i))) return;
    const size_t last = units.size() - 1;
    const std::string moved = trimRight(std::string(units[last - 1]) + std::string(units[last]));
    if (width(moved) > maxWidth) return;
    std::string above;
    // Rebuilds the line above from its units, leaving out the one before the last, which now
    // starts the last line.
    for (size_t k = firstUnits[n - 2]; k + 1 < last; ++k) above += std::string(units[k]);
    lines[n - 2] = trimRight(above);
    lines[n - 1] = moved;
}

}  // namespace

std::vector<std::string> Label::breakLines(bool& wordsBroken) const {
    std::vector<std::string> out;
    wordsBroken = false;
    FontCache* fonts = FontCache::getInstance();
    // Lines are measured without their outline, so its two sides come off the limit: a width of
    // 200 with an outline of 3 leaves 194.
    const float maxWidth = _dimensions.width - 2.0f * static_cast<float>(_outlineWidth);
    auto width = [&](std::string_view s) {
        // Measures the line as it will be shown, so soft hyphens count the way they are drawn.
        return fonts->measureLine(_fontFile, _fontSize, shownLine(s), _bold);
    };
    auto trimRight = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    size_t start = 0;
    // The comparison includes the end of the text so that a trailing newline yields a last empty
    // line: "a\n" gives "a" and "".
    while (start <= _text.size()) {
        size_t end = _text.find('\n', start);
        if (end == std::string::npos) end = _text.size();
        std::string_view para(_text.data() + start, end - start);
        // Text with "\r\n" line ends would otherwise keep the "\r" in the line.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        // A paragraph that fits, or has no width to fit, is kept whole, with its trailing spaces
        // not trimmed here.
        if (_dimensions.width <= 0 || width(para) <= maxWidth) {
            out.push_back(shownLine(para));
        } else {
            // Break opportunities: after a run of spaces, after a soft hyphen, and on either side
            // of a CJK character where the line-breaking rules allow it.
            std::vector<std::string_view> units;
            size_t i = 0, tokenStart = 0;
            auto addToken = [&](size_t from, size_t to) {
                const std::string_view token = para.substr(from, to - from);
                // Where no break is allowed, the previous unit is stretched over the new token.
                // This works because tokens follow each other without gaps in _text, which the
                // units only view.
                if (!units.empty() && !mayBreakBetween(units.back(), token))
                    units.back() = std::string_view(units.back().data(), units.back().size() + token.size());
                else
                    units.push_back(token);
            };
            while (i < para.size()) {
                size_t at = i;
                uint32_t cp = nextCodePoint(para, i);
                bool cjk = isCjkCodePoint(cp);
                // A CJK character first closes the word pending before it, so the two become
                // separate tokens.
                if (cjk && at > tokenStart) {
                    addToken(tokenStart, at);
                    tokenStart = at;
                }
                // Only the last space of a run ends the token, so the whole run stays with the
                // word before it: "a  b" splits into "a  " and "b".
                bool endsToken = cjk || cp == 0xAD || (cp == ' ' && (i >= para.size() || para[i] != ' '));
                if (endsToken) {
                    addToken(tokenStart, i);
                    tokenStart = i;
                }
            }
            if (tokenStart < para.size()) addToken(tokenStart, para.size());
            std::vector<std::string> lines;
            std::vector<size_t> firstUnits;  // the unit each line starts with
            bool split = false;              // a unit was broken between its characters
            std::string line;
            size_t first = 0;
            for (size_t k = 0; k < units.size(); ++k) {
                std::string candidate = line + std::string(units[k]);
                // Fills each line greedily. The candidate is measured without its trailing spaces,
                // so a space at the edge does not push a word down. An empty line takes any unit,
                // even one too wide, and the loop below then splits it.
                if (line.empty() || width(trimRight(candidate)) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    lines.push_back(trimRight(line));
                    firstUnits.push_back(first);
                    line = std::string(units[k]);
                    first = k;
                }
                // A word wider than the whole line breaks between its characters.
                while (width(trimRight(line)) > maxWidth) {
                    size_t c = 0, lastFit = 0;
                    while (c < line.size()) {
                        size_t next = c;
                        nextCodePoint(line, next);
                        // Each prefix is measured as a whole line rather than by adding up
                        // characters, so it matches the width that the piece will really have.
                        if (width(std::string_view(line).substr(0, next)) > maxWidth) break;
                        lastFit = next;
                        c = next;
                    }
                    if (lastFit == 0) nextCodePoint(line, lastFit);  // at least one character per line
                    // Nothing is left to carry over, as with a single character wider than the
                    // limit; it stays as the current line and the loop ends.
                    if (lastFit >= line.size()) break;
                    wordsBroken = true;
                    split = true;
                    lines.push_back(line.substr(0, lastFit));
                    // Every piece of a broken unit records the same first unit, so these entries
                    // no longer tell where each line's text begins.
                    firstUnits.push_back(first);
                    line.erase(0, lastFit);
                }
            }
            lines.push_back(trimRight(line));
            firstUnits.push_back(first);
            // After a split, rebuilding lines from whole units would bring back text already
            // placed on another line, so the step is skipped.
            if (!split) avoidLoneLastCharacter(units, lines, firstUnits, width, trimRight, maxWidth);
            // Lines stay in raw form until now because width() converts its argument itself.
            for (const std::string& shown : lines) out.push_back(shownLine(shown));
        }
        start = end + 1;
    }
    return out;
}

void Label::relayout() {
    FontCache* fonts = FontCache::getInstance();
    FontMetrics m = fonts->getMetrics(_fontFile, _fontSize);
    const float outline = static_cast<float>(_outlineWidth);
    _lineHeight = m.lineHeight;
    _lines.clear();
    _lineWidths.clear();
    _wordsBroken = false;
    // Empty text or a line height of 0 leaves no lines, and then a dimension of 0 gives a content
    // size of 0 on that axis.
    if (!_text.empty() && m.lineHeight > 0) _lines = breakLines(_wordsBroken);
    _textWidth = 0;
    for (const std::string& line : _lines) {
        _lineWidths.push_back(fonts->measureLine(_fontFile, _fontSize, line, _bold));
        _textWidth = std::max(_textWidth, _lineWidths.back() + 2 * outline);
    }
    const auto n = static_cast<float>(_lines.size());
    // Spacing counts between lines only and the outline once at the top and bottom: three lines of
    // 30 with spacing 4 and outline 2 make 90 + 8 + 4 = 102.
    _textHeight = _lines.empty() ? 0.0f : n * _lineHeight + (n - 1) * _lineSpacing + 2 * outline;
    setContentSize(Size(_dimensions.width > 0 ? _dimensions.width : _textWidth,
                        _dimensions.height > 0 ? _dimensions.height : _textHeight));
    _textureDirty = true;
}

std::pair<int, int> Label::lineOrigin(size_t i) const {
    const Size box = getContentSize();
    const float outline = static_cast<float>(_outlineWidth);
    // Node y runs up, so this is the block's upper edge. A text 40 high centred in a box of 100
    // starts at 70 and ends at 30; at the bottom it starts at its own height and ends at 0.
    const float blockTop = _vAlign == TextVAlignment::Top      ? box.height
                           : _vAlign == TextVAlignment::Center ? (box.height + _textHeight) / 2
                                                               : _textHeight;
    const float w = _lineWidths[i] + 2.0f * outline;
    // Goes negative for a centred or right-aligned line wider than the box, which then spills out
    // on the left.
    const float x = _hAlign == TextHAlignment::Left     ? 0.0f
                    : _hAlign == TextHAlignment::Center ? (box.width - w) / 2
                                                        : box.width - w;
    const float top = blockTop - static_cast<float>(i) * (_lineHeight + _lineSpacing);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(top))};
}

Rect Label::getTextBounds() const {
    if (_lines.empty()) return Rect();
    const float outline = static_cast<float>(_outlineWidth);
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (size_t i = 0; i < _lines.size(); ++i) {
        const auto [left, top] = lineOrigin(i);
        const float right = static_cast<float>(left) + _lineWidths[i] + 2.0f * outline;
        const float bottom = static_cast<float>(top) - (_lineHeight + 2.0f * outline);
        // The first line sets the bounds outright, so the zeros they start with never count as
        // part of the text.
        minX = i == 0 ? static_cast<float>(left) : std::min(minX, static_cast<float>(left));
        maxX = i == 0 ? right : std::max(maxX, right);
        minY = i == 0 ? bottom : std::min(minY, bottom);
        maxY = i == 0 ? static_cast<float>(top) : std::max(maxY, static_cast<float>(top));
    }
    if (_shadow) {
        // The copy behind the text, moved by the offset and softened by the blur on every side.
        const float blur = static_cast<float>(_shadowBlur);
        const float dx = std::round(_shadowOffset.width);
        const float dy = std::round(_shadowOffset.height);
        // Takes in both the text and its shadow. An offset of (2, -2) without blur moves only the
        // right edge by 2 and the bottom by -2.
        minX = std::min(minX, minX + dx - blur);
        maxX = std::max(maxX, maxX + dx + blur);
        minY = std::min(minY, minY + dy - blur);
        maxY = std::max(maxY, maxY + dy + blur);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Label::renderTexture() {
    // Cleared before the early returns, so a label with nothing to draw is not rendered again on
    // every draw.
    _textureDirty = false;
    _texture = nullptr;
    if (_lines.empty()) return;
    FontCache* fonts = FontCache::getInstance();
    const Size box = getContentSize();
    const int o = _outlineWidth;
    // Block and line positions in node space (y up), rounded so glyphs stay on whole pixels.
    std::vector<Placed> fills, outlines;
    std::vector<std::pair<int, int>> origins;  // node-space left and top of each line's outlined box
    for (size_t i = 0; i < _lines.size(); ++i) origins.push_back(lineOrigin(i));
    // The bounds start from the content box and only grow, so the texture covers at least that box
    // until the size cap applies.
    int minX = 0, maxX = static_cast<int>(std::ceil(box.width)), minY = 0,
        maxY = static_cast<int>(std::ceil(box.height));
    const int sdx = static_cast<int>(std::lround(_shadowOffset.width));
    const int sdy = static_cast<int>(std::lround(_shadowOffset.height));
    for (size_t i = 0; i < _lines.size(); ++i) {
        Placed fill{fonts->renderLine(_fontFile, _fontSize, _lines[i], _bold, Color4B::WHITE, 0), 0, 0};
        Placed line{o > 0 ? fonts->renderLine(_fontFile, _fontSize, _lines[i], _bold, Color4B::WHITE, o)
                          : TextImage{},
                    0, 0};
        // The larger of the outline image and the fill with its margin, so either may be empty or
        // slightly smaller without being cut.
        int w = std::max(fill.image.width + 2 * o, line.image.width);
        int h = std::max(fill.image.height + 2 * o, line.image.height);
        int left = origins[i].first, top = origins[i].second;
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + w);
        maxY = std::max(maxY, top);
        minY = std::min(minY, top - h);
        if (_shadow) {
            // Leaves room for the blur to spread beyond the shifted text on each side.
            int pad = _shadowBlur;
            minX = std::min(minX, left + sdx - pad);
            maxX = std::max(maxX, left + w + sdx + pad);
            maxY = std::max(maxY, top + sdy + pad);
            minY = std::min(minY, top - h + sdy - pad);
        }
        fills.push_back(std::move(fill));
        outlines.push_back(std::move(line));
    }
    int bw = std::min(maxX - minX, kMaxTextureSide);
    int bh = std::min(maxY - minY, kMaxTextureSide);
    if (bw <= 0 || bh <= 0) return;
    // Buffer rows run down from node y = maxY.
    for (size_t i = 0; i < _lines.size(); ++i) {
        int left = origins[i].first - minX, top = maxY - origins[i].second;
        // The fill sits inside the outlined box, one outline width in from its left and top.
        fills[i].x = left + o;
        fills[i].y = top + o;
        outlines[i].x = left;
        outlines[i].y = top;
    }
    std::vector<uint8_t> buf(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 4u, 0);
    if (_shadow) {
        std::vector<uint8_t> shadow(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0);
        for (size_t i = 0; i < _lines.size(); ++i) {
            // With an outline, the shadow follows the outlined shape rather than the bare glyphs.
            const Placed& p = o > 0 ? outlines[i] : fills[i];
            std::vector<uint8_t> a = alphaOf(p.image);
            for (int y = 0; y < p.image.height; ++y) {
                // The offset's y points up while rows run down, so it is subtracted: -2 moves the
                // shadow two rows lower.
                int dy = p.y - sdy + y;
                if (dy < 0 || dy >= bh) continue;
                for (int x = 0; x < p.image.width; ++x) {
                    int dx = p.x + sdx + x;
                    if (dx < 0 || dx >= bw) continue;
                    uint8_t& s =
                        shadow[static_cast<size_t>(dy) * static_cast<size_t>(bw) + static_cast<size_t>(dx)];
                    // Where lines overlap, the stronger coverage wins instead of adding up, so the
                    // shadow gets no darker there.
                    s = std::max(s, a[static_cast<size_t>(y) * static_cast<size_t>(p.image.width) +
                                      static_cast<size_t>(x)]);
                }
            }
        }
        boxBlur(shadow, bw, bh, _shadowBlur);
        composite(buf, bw, bh, shadow, bw, bh, 0, 0, _shadowColor);
    }
    // All outlines go down before any fill, so with tight line spacing one line's outline cannot
    // cover its neighbour's glyphs.
    if (o > 0)
        for (const Placed& p : outlines)
            composite(buf, bw, bh, alphaOf(p.image), p.image.width, p.image.height, p.x, p.y, _outlineColor);
    for (const Placed& p : fills)
        composite(buf, bw, bh, alphaOf(p.image), p.image.width, p.image.height, p.x, p.y, _textColor);
    _texture = Texture2D::createWithPixels(bw, bh, std::move(buf), "<label>");
    // The bottom is counted from maxY, where row 0 lies, and not taken from minY, which would
    // shift the text when the height was capped: maxY 5000 with 4096 rows gives 904.
    _textureRect = Rect(static_cast<float>(minX), static_cast<float>(maxY - bh), static_cast<float>(bw),
                        static_cast<float>(bh));
}

Texture2D* Label::getTexture() {
    // However many setters ran since the last call, the pixels are made once here. The label keeps
    // its reference to the texture until the next rendering replaces it.
    if (_textureDirty) renderTexture();
    return _texture.get();
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    Texture2D* texture = getTexture();
    if (!texture) return;
    // The text colours are already in the pixels; the node's colour and opacity go along with the
    // quad, so fading a label needs no new texture.
    renderer->drawQuad(texture, Quad::fromRect(nodeToWorld, _textureRect),
                       Color4B(_displayedColor, _displayedOpacity), BlendMode::Normal, getGlobalZOrder());
}

}  // namespace engine
