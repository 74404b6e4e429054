/*
 * Turns a list of styled text elements into wrapped lines and keeps one label per piece of line
 * for drawing. A change to the elements, or a resize while the size is fixed, runs the whole
 * layout again: text is cut into break units, units fill lines greedily, and the finished lines
 * give the natural size, the pieces and the labels. Units and pieces name their element by index,
 * so a change to the element list must be followed by a new layout. Drawing only walks the labels
 * left by the last layout.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <limits>

#include "engine/render/FontCache.h"
#include "engine/render/Utf8.h"

namespace engine::ui {

namespace {

// One unit of line breaking: a word with its trailing spaces, one CJK character, or a line break.
struct Token {
    // Left empty when `newline` is set; the break itself is never measured or drawn.
    std::string text;
    bool newline = false;
};

// Reads the UTF-8 sequence length from the lead byte: 0xE4 >> 4 is 0xE, so 3 bytes. The result is
// never 0, which keeps the loops that step by it moving forward.
size_t codepointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte stands alone
}

// Needs i + len to lie within `s`; both the length and the range are the caller's duty, and
// continuation bytes are masked without being checked.
uint32_t decode(const std::string& s, size_t i, size_t len) {
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k])); };
    switch (len) {
        case 2:
            return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3:
            return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        case 4:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                   (byte(3) & 0x3F);
        default:
            return byte(0);
    }
}

// Scripts written without spaces break between any two characters.
bool breaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Spaces stay at the end of the word before them, so "to be" gives "to " and "be". A word is
// closed only when the next non-space character, a newline or the end of the text arrives.
std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> tokens;
    std::string word;
    bool inSpaces = false;
    auto flush = [&] {
        if (!word.empty()) tokens.push_back({word, false});
        word.clear();
        inSpaces = false;
    };
    for (size_t i = 0; i < text.size();) {
        // The clamp keeps a sequence cut off at the end of the text from being read past it.
        size_t len = std::min(codepointLength(static_cast<unsigned char>(text[i])), text.size() - i);
        uint32_t cp = decode(text, i, len);
        if (cp == '\n') {
            flush();
            tokens.push_back({"", true});
        } else if (breaksAnywhere(cp)) {
            flush();
            tokens.push_back({text.substr(i, len), false});
        } else if (cp == ' ') {
            word += ' ';
            inSpaces = true;
        } else {
            if (inSpaces) flush();
            word.append(text, i, len);
        }
        i += len;
    }
    flush();
    return tokens;
}

std::vector<std::string> splitCodepoints(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t len = std::min(codepointLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

RichText::RichText() = default;
RichText::~RichText() = default;

RichText* RichText::create() {
    return createAutoreleased<RichText>();
}

bool RichText::init() {
    return Widget::init();
}

void RichText::pushBackElement(const RichElementText& element) {
    _elements.push_back(element);
    formatText();
}

void RichText::insertElement(const RichElementText& element, size_t index) {
    // An index past the end appends.
    _elements.insert(_elements.begin() + static_cast<std::ptrdiff_t>(std::min(index, _elements.size())),
                     element);
    formatText();
}

void RichText::removeElement(size_t index) {
    if (index >= _elements.size()) return;
    _elements.erase(_elements.begin() + static_cast<std::ptrdiff_t>(index));
    formatText();
}

void RichText::onSizeChanged() {
    // When the size follows the text, the width does not affect wrapping, so a resize needs no new
    // layout.
    if (!isIgnoreContentAdaptWithSize()) formatText();
}

void RichText::formatText() {
    // A call that arrives during a layout, for instance through onSizeChanged, returns here;
    // otherwise it would rebuild the pieces and labels in the middle of the outer run.
    if (_formatting) return;
    _formatting = true;
    FontCache* fonts = FontCache::getInstance();
    // Without a fixed positive width the limit is infinite, and only newlines start a line.
    const float wrap = !isIgnoreContentAdaptWithSize() && getCustomSize().width > 0
                           ? getCustomSize().width
                           : std::numeric_limits<float>::infinity();

    struct Line {
        std::vector<Piece> pieces;
        float width = 0, ascent = 0, descent = 0, height = 0;
    };
    std::vector<Line> lines(1);
    auto measure = [&](const RichElementText& e, const std::string& s) {
        return fonts->measureLine(e.fontFile, e.fontSize, s, false);
    };
    // Appends text to the current line. Text of the same element extends the last piece, which is
    // measured again as a whole because the width of a joined string need not equal the sum of its
    // parts. The rect's y and height stay 0 until the line's baseline is known.
    auto place = [&](size_t element, const std::string& text) {
        const RichElementText& e = _elements[element];
        Line& line = lines.back();
        if (!line.pieces.empty() && line.pieces.back().element == element) {
            Piece& last = line.pieces.back();
            last.text += text;
            float w = measure(e, last.text);
            line.width = last.rect.origin.x + w;
            last.rect.size.width = w;
        } else {
            float w = measure(e, text);
            line.pieces.push_back({text, element, Rect(line.width, 0, w, 0)});
            line.width += w;
        }
        FontMetrics m = fonts->getMetrics(e.fontFile, e.fontSize);
        line.ascent = std::max(line.ascent, m.ascent);
        line.descent = std::max(line.descent, m.lineHeight - m.ascent);
        line.height = std::max(line.height, m.lineHeight);
    };

    // The break units of every element in order; a unit the line-breaking rules keep with the one
    // before it (closing punctuation after a CJK character) joins it.
    struct Unit {
        size_t element;
        std::string text;
        bool newline = false;
    };
    std::vector<Unit> units;
    for (size_t ei = 0; ei < _elements.size(); ++ei) {
        for (Token& token : tokenize(_elements[ei].text)) {
            // Units join only within one element, since a unit is measured and drawn with a single
            // font.
            if (!token.newline && !units.empty() && !units.back().newline && units.back().element == ei &&
                !mayBreakBetween(units.back().text, token.text))
                units.back().text += token.text;
            else
                units.push_back({ei, std::move(token.text), token.newline});
        }
    }
    // Greedy lines, each unit's first one kept in `firstUnits`; `breakBefore` starts a line at
    // that unit too. Answers whether every unit stayed whole.
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    std::vector<size_t> firstUnits;
    // Starts from scratch on each call, so a second call fully replaces the first result.
    auto layOut = [&](size_t breakBefore) {
        lines.assign(1, Line{});
        firstUnits.assign(1, 0);
        bool whole = true;
        for (size_t u = 0; u < units.size(); ++u) {
            const Unit& unit = units[u];
            const RichElementText& e = _elements[unit.element];
            if (unit.newline) {
                // A blank line takes the font's line height. This also keeps it from being dropped
                // at the end: "a\n\n" keeps two lines, and only the untouched third one goes.
                if (lines.back().height == 0)
                    lines.back().height = fonts->getMetrics(e.fontFile, e.fontSize).lineHeight;
                lines.emplace_back();
                firstUnits.push_back(u + 1);
                continue;
            }
            float w = measure(e, unit.text);
            // The width check avoids an empty line ahead of an oversized first unit. With a wrap
            // of 100, a line at 80 and a unit of 30, the sum of 110 starts a new line.
            if (lines.back().width > 0 && (lines.back().width + w > wrap || u == breakBefore)) {
                lines.emplace_back();
                firstUnits.push_back(u);
            }
            if (w <= wrap) {
                place(unit.element, unit.text);
                continue;
            }
            // A word wider than the whole line breaks between characters.
            whole = false;
            for (const std::string& ch : splitCodepoints(unit.text)) {
                float cw = measure(e, ch);
                // A character wider than the wrap still goes on an empty line. Lines added here
                // are not entered in `firstUnits`, which is why the result must report the unit as
                // not whole.
                if (lines.back().width > 0 && lines.back().width + cw > wrap) lines.emplace_back();
                place(unit.element, ch);
            }
        }
        return whole;
    };
    const bool whole = layOut(kNone);
    // A last line of one CJK character takes the unit before it from the line above, when both
    // fit there and the line above keeps a unit of its own.
    const size_t n = firstUnits.size();
    // With six units and `firstUnits` {0, 5}, the last line holds one unit and the line above
    // five, so breaking before unit 4 gives lines of four and two. The test against + 2 ensures
    // the upper line is not emptied.
    if (whole && n >= 2 && lines.size() == n && firstUnits[n - 1] + 1 == units.size() &&
        firstUnits[n - 1] >= firstUnits[n - 2] + 2 && !units[firstUnits[n - 1] - 1].newline) {
        const Unit& lone = units.back();
        const Unit& before = units[units.size() - 2];
        size_t i = 0;
        const bool cjk = !lone.newline && isCjkCodePoint(nextCodePoint(lone.text, i));
        // If the two did not fit together, the second pass would push the last unit onto yet
        // another line.
        if (cjk &&
            measure(_elements[before.element], before.text) + measure(_elements[lone.element], lone.text) <=
                wrap)
            layOut(units.size() - 2);
    }
    while (lines.size() > 1 && lines.back().pieces.empty() && lines.back().height == 0) lines.pop_back();

    float totalHeight = 0, maxWidth = 0;
    for (const Line& line : lines) {
        totalHeight += line.height;
        maxWidth = std::max(maxWidth, line.width);
    }
    _naturalSize = Size(maxWidth, totalHeight);
    // At least 1, even with no elements, because the first line is never removed.
    _lineCount = static_cast<int>(lines.size());
    // Must follow the natural size and precede the reading of the content height below, from which
    // the lines are placed downwards.
    refreshContentSize();

    // Lines start at the top of the box; each piece's label sits on the line's baseline.
    _pieces.clear();
    _labels.clear();
    float top = getContentSize().height;
    for (Line& line : lines) {
        float baseline = top - line.ascent;
        for (Piece& piece : line.pieces) {
            const RichElementText& e = _elements[piece.element];
            FontMetrics m = fonts->getMetrics(e.fontFile, e.fontSize);
            // Smaller fonts share the line's baseline: with top 100 and line ascent 20 the
            // baseline is 80, and a piece with line height 13 and ascent 10 gets its bottom at 77.
            piece.rect.origin.y = baseline - (m.lineHeight - m.ascent);
            piece.rect.size.height = m.lineHeight;
            RefPtr<Label> label(Label::createWithTTF(piece.text, e.fontFile, e.fontSize));
            label->setTextColor(Color4B(e.color, e.opacity));
            label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            label->setPosition(piece.rect.origin);
            _labels.push_back(label);
            _pieces.push_back(piece);
        }
        top -= line.height;
    }
    // An early return added above must clear this too, or every later layout would be skipped.
    _formatting = false;
}

void RichText::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // The labels are not added as children, so they appear only through this call.
    for (auto& label : _labels) drawPart(label.get(), renderer, nodeToWorld);
}

}  // namespace engine::ui
