#pragma once
// TrueType fonts by file name and pixel size, opened through SDL2_ttf. Each font file is read into
// memory once and shared by every size and style opened from it; the cache owns the bytes until it
// is destroyed or given a new resolver. An open size and style holds a few hundred KB (its face,
// shaping tables and glyphs), so at most MAX_OPEN_FONTS stay open: past it the least recently used
// are closed at the start of the next call, and opened again when asked for. A character that the
// font lacks is taken from the fallback font (by default "lang/tivok_cjk.ttf", and for bold text
// its bold face "lang/tivok_cjk_bold.ttc"), which is opened only when a character needs it; a font
// that cannot be opened logs one line and draws nothing (and stays so until the cache starts
// afresh). Text is measured and rendered in design points (one point = one canvas pixel).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct FontMetrics {
    float ascent = 0.0f;      // above the baseline
    float descent = 0.0f;     // below the baseline (positive)
    float lineHeight = 0.0f;  // baseline to baseline
};

// A piece of text rendered in one colour: coverage in the alpha channel, the colour in RGB.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class FontCache {
  public:
    static FontCache* getInstance();
    // Closes every font (tests start afresh).
    static void destroyInstance();
    ~FontCache();

    // The most line widths kept; past it the kept widths are dropped and measuring starts afresh.
    static constexpr size_t MAX_KEPT_WIDTHS = 1024;
    // The most fonts (sizes and styles) left open between calls.
    static constexpr size_t MAX_OPEN_FONTS = 10;

    void setFallbackFont(const std::string& fontFile) {
        _fallbackFont = fontFile;
        _widths.clear();
    }
    const std::string& getFallbackFont() const { return _fallbackFont; }
    // The bold face of the fallback (the first face of the file), for bold text; when it cannot
    // be opened (logged once) bold text takes the regular fallback emboldened. "" turns it off.
    void setBoldFallbackFont(const std::string& fontFile) { _boldFallbackFont = fontFile; }
    const std::string& getBoldFallbackFont() const { return _boldFallbackFont; }
    // Maps a font name to a file path ("" when missing). Empty: FileUtils' resolution.
    using Resolver = std::function<std::string(const std::string& name)>;
    void setResolver(Resolver resolver);

    bool isFontAvailable(const std::string& fontFile, float size);
    FontMetrics getMetrics(const std::string& fontFile, float size);
    // Advance width of one line of UTF-8 text (no line breaks). Each width is shaped once per font,
    // size, style and text, then kept (up to MAX_KEPT_WIDTHS) until the fonts change.
    float measureLine(const std::string& fontFile, float size, std::string_view utf8, bool bold,
                      int outline = 0);
    // One line of text; `outline` > 0 renders the outline pass of that width instead of the fill.
    // The image is `lineHeight` high (plus the outline on both sides); empty when nothing draws.
    TextImage renderLine(const std::string& fontFile, float size, std::string_view utf8, bool bold,
                         const Color4B& color, int outline = 0);

    // How many font files are held in memory (each once, whatever its sizes and styles).
    size_t fileCount() const;
    // How many line widths are kept.
    size_t keptWidthCount() const { return _widths.size(); }
    // How many fonts (sizes and styles) are open.
    size_t openFontCount() const;

    struct Font;  // an open font at one size and style (private to the cache)

  private:
    FontCache() = default;
    Font* open(const std::string& fontFile, int pixelSize, bool bold, int outline);
    // Closes the least recently used fonts past MAX_OPEN_FONTS. Called first by every public call,
    // so no font a call is using is closed under it.
    void closeIdleFonts();
    // The bytes of a font file, read on first use; null when it cannot be read.
    std::shared_ptr<const std::string> fileBytes(const std::string& fontFile);
    // The fallback font at a size and style, for the characters the main font lacks.
    class Fallback;
    // Splits text into runs that the main font or the fallback draws.
    struct Run {
        std::string text;
        bool fallback = false;
    };
    std::vector<Run> splitRuns(Font* main, Fallback& fallback, std::string_view utf8) const;
    // The width SDL_ttf shapes for a line, its runs the fallback draws included.
    int shapedWidth(Font* main, const std::string& fontFile, int px, bool bold, std::string_view utf8);

    std::string _fallbackFont = "lang/tivok_cjk.ttf";
    std::string _boldFallbackFont = "lang/tivok_cjk_bold.ttc";
    Resolver _resolver;
    std::map<std::string, std::shared_ptr<const std::string>> _files;
    std::map<std::string, std::unique_ptr<Font>> _fonts;  // null: a font that cannot be opened
    uint64_t _useClock = 0;                               // stamps each font's last use
    std::set<std::string> _reportedMissing;
    // The metrics (of the regular style) of each font file and pixel size that opened.
    std::map<std::pair<std::string, int>, FontMetrics> _metrics;
    // Shaped line widths (without outline) by font file, pixel size, style and text.
    std::unordered_map<std::string, int> _widths;
};

}  // namespace engine
