/*
 * Opens fonts on demand and measures or draws single lines of UTF-8 text, taking characters that
 * the main font lacks from a fallback font. File bytes, open fonts, metrics and line widths sit in
 * separate tables, so closing an idle font loses neither its file nor its measurements. A line is
 * split into runs of one font each, and measuring and drawing both add up the runs' widths, so the
 * two agree. Idle fonts are closed only at the start of a call, because the rest of it holds raw
 * pointers into the font table.
 */
#include "engine/render/FontCache.h"

#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {
constexpr size_t kMaxFontFileBytes = 64u * 1024u * 1024u;
constexpr int kMaxPixelSize = 512;
FontCache* g_fonts = nullptr;

}  // namespace

struct FontCache::Font {
    std::shared_ptr<const std::string> data;  // the file's bytes, alive while the font is open
    TTF_Font* font = nullptr;
    int outline = 0;
    uint64_t lastUse = 0;
    // The body runs before the members are destroyed, so the bytes in `data` outlive the close.
    // Once SDL_ttf has been shut down, the font can no longer be closed through it.
    ~Font() {
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    }
};

// Opens the fallback font the first time a character asks for it, so text that the main font
// covers never loads the fallback's file. Bold text takes the bold fallback face when it opens,
// else the regular face emboldened.
class FontCache::Fallback {
  public:
    Fallback(FontCache& cache, const std::string& mainFont, int pixelSize, bool bold)
        : _cache(cache),
          _usable(!cache._fallbackFont.empty() && cache._fallbackFont != mainFont),
          _pixelSize(pixelSize),
          _bold(bold) {}

    // The fill font, or null when there is none.
    Font* fill() {
        if (_usable && !_tried) {
            // Set before opening, so that a fallback that fails to open is not tried again for
            // each character.
            _tried = true;
            if (_bold && !_cache._boldFallbackFont.empty()) {
                // Opened without the bold style, because the face itself is bold; _emboldened
                // remembers this so that pass() opens the outline in the same style.
                _fill = _cache.open(_cache._boldFallbackFont, _pixelSize, false, 0);
                if (_fill) {
                    _file = _cache._boldFallbackFont;
                    _emboldened = false;
                }
            }
            if (!_fill) {
                _file = _cache._fallbackFont;
                _emboldened = _bold;
                _fill = _cache.open(_file, _pixelSize, _bold, 0);
            }
        }
        return _fill;
    }
    // The fill font if a character has needed it, else null.
    Font* opened() const { return _fill; }
    // The pass that draws: the fill, or its outline of `outline` pixels (null while unopened).
    Font* pass(int outline) {
        if (!_fill) return nullptr;
        return outline > 0 ? _cache.open(_file, _pixelSize, _emboldened, outline) : _fill;
    }

  private:
    FontCache& _cache;
    bool _usable;
    int _pixelSize;
    bool _bold;
    bool _tried = false;
    std::string _file;  // the face the fill was opened from
    bool _emboldened = false;
    Font* _fill = nullptr;
};

FontCache* FontCache::getInstance() {
    if (!g_fonts) g_fonts = new FontCache();
    return g_fonts;
}

void FontCache::destroyInstance() {
    delete g_fonts;
    g_fonts = nullptr;
}

FontCache::~FontCache() {
    _fonts.clear();
}

// Every table is keyed by font name, and a new resolver may map the same name to another file, so
// all of them are emptied. Font pointers from open() are invalid afterwards.
void FontCache::setResolver(Resolver resolver) {
    _resolver = std::move(resolver);
    _fonts.clear();
    _files.clear();
    _reportedMissing.clear();
    _metrics.clear();
    _widths.clear();
}

size_t FontCache::fileCount() const {
    size_t count = 0;
    for (const auto& [name, bytes] : _files)
        if (bytes) ++count;
    return count;
}

size_t FontCache::openFontCount() const {
    size_t count = 0;
    for (const auto& [key, font] : _fonts)
        if (font) ++count;
    return count;
}

// Closes the least recently used fonts until MAX_OPEN_FONTS remain: with two too many, the two
// with the lowest lastUse go. Null entries, which record failed opens, are neither counted nor
// removed. A closed font is opened again from the kept file bytes when next needed.
void FontCache::closeIdleFonts() {
    size_t open = openFontCount();
    while (open > MAX_OPEN_FONTS) {
        auto oldest = _fonts.end();
        for (auto it = _fonts.begin(); it != _fonts.end(); ++it)
            if (it->second && (oldest == _fonts.end() || it->second->lastUse < oldest->second->lastUse))
                oldest = it;
        _fonts.erase(oldest);
        --open;
    }
}

// A failed read is kept as null, so a missing file is looked for once and not again until
// setResolver() empties the table.
std::shared_ptr<const std::string> FontCache::fileBytes(const std::string& fontFile) {
    auto it = _files.find(fontFile);
    if (it != _files.end()) return it->second;
    std::string full =
        _resolver ? _resolver(fontFile) : FileUtils::getInstance().fullPathForResource(fontFile);
    std::optional<std::string> data;
    if (!full.empty()) data = FileUtils::readWholeFile(full, kMaxFontFileBytes);
    std::shared_ptr<const std::string> bytes;
    if (data && !data->empty()) {
        data->shrink_to_fit();  // kept for the whole run: no slack from the read
        bytes = std::make_shared<const std::string>(std::move(*data));
    }
    _files[fontFile] = bytes;
    return bytes;
}

FontCache::Font* FontCache::open(const std::string& fontFile, int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Bold "a.ttf" at 24 pixels with an outline of 2 has the key "a.ttf|24|b|2". Clamping comes
    // first, so sizes 600 and 512 share one font. Style and outline are settings of the open font,
    // so each combination gets its own entry.
    std::string key =
        fontFile + "|" + std::to_string(pixelSize) + (bold ? "|b|" : "|r|") + std::to_string(outline);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) {
        if (it->second) it->second->lastUse = ++_useClock;
        return it->second.get();
    }
    // This failure is not stored in _fonts, so the next call tries to start SDL_ttf again; only
    // the log line is limited to one.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (_reportedMissing.insert("<ttf>").second)
            log("render", std::string("cannot start fonts: ") + TTF_GetError());
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->data = fileBytes(fontFile);
    if (font->data) {
        SDL_RWops* rw = SDL_RWFromConstMem(font->data->data(), static_cast<int>(font->data->size()));
        // The 1 makes SDL_ttf free the stream, but not the memory behind it, which `data` keeps
        // alive.
        if (rw) font->font = TTF_OpenFontRW(rw, 1, pixelSize);
    }
    if (!font->font) {
        if (_reportedMissing.insert(fontFile).second) log("render", "cannot open font \"" + fontFile + "\"");
        // Remembers the failure for this key; the log is limited by file name, so other sizes of
        // the same file add no line.
        _fonts[key] = nullptr;
        return nullptr;
    }
    TTF_SetFontStyle(font->font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontHinting(font->font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font->font, outline);
    font->outline = outline;
    font->lastUse = ++_useClock;
    Font* raw = font.get();
    _fonts[key] = std::move(font);
    return raw;
}

bool FontCache::isFontAvailable(const std::string& fontFile, float size) {
    closeIdleFonts();
    return open(fontFile, static_cast<int>(std::lround(size)), false, 0) != nullptr;
}

FontMetrics FontCache::getMetrics(const std::string& fontFile, float size) {
    closeIdleFonts();
    const int px = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
    auto kept = _metrics.find({fontFile, px});
    if (kept != _metrics.end()) return kept->second;
    FontMetrics m;
    Font* f = open(fontFile, px, false, 0);
    if (!f) return m;
    m.ascent = static_cast<float>(TTF_FontAscent(f->font));
    // SDL_ttf gives the descent as a negative number below the baseline; -6 becomes 6 here.
    m.descent = static_cast<float>(-TTF_FontDescent(f->font));
    m.lineHeight = static_cast<float>(std::max(TTF_FontLineSkip(f->font), TTF_FontHeight(f->font)));
    _metrics.emplace(std::make_pair(fontFile, px), m);
    return m;
}

// Cuts the line wherever the font changes: two covered characters, two that only the fallback has
// and one more covered one make three runs. ASCII stays with the main font without a check. A
// character that neither font has also stays with the main font. The test order matters, since
// fill() may load a file.
std::vector<FontCache::Run> FontCache::splitRuns(Font* main, Fallback& fallback,
                                                 std::string_view utf8) const {
    std::vector<Run> runs;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t start = i;
        uint32_t cp = nextCodePoint(utf8, i);
        Font* other = nullptr;
        bool useFallback = cp > 0x7F && !TTF_GlyphIsProvided32(main->font, cp) &&
                           (other = fallback.fill()) != nullptr && TTF_GlyphIsProvided32(other->font, cp);
        if (runs.empty() || runs.back().fallback != useFallback) runs.push_back(Run{"", useFallback});
        runs.back().text.append(utf8.substr(start, i - start));
    }
    return runs;
}

float FontCache::measureLine(const std::string& fontFile, float size, std::string_view utf8, bool bold,
                             int outline) {
    closeIdleFonts();
    int px = static_cast<int>(std::lround(size));
    if (utf8.empty()) {
        open(fontFile, px, bold, 0);
        return 0.0f;
    }
    // A kept width was shaped by a font that opened; it needs no open font.
    std::string key = fontFile;
    // The zero bytes keep name, size with style, and text apart. The outline is left out because
    // it is added afterwards: a kept width of 50 with an outline of 2 gives 54.
    key.append(1, '\0').append(std::to_string(px)).append(bold ? "b" : "r").append(1, '\0').append(utf8);
    auto kept = _widths.find(key);
    if (kept == _widths.end()) {
        Font* main = open(fontFile, px, bold, 0);
        if (!main) return 0.0f;
        // Emptied before the insertion, so that `kept` stays valid.
        if (_widths.size() >= MAX_KEPT_WIDTHS) _widths.clear();
        kept = _widths.emplace(std::move(key), shapedWidth(main, fontFile, px, bold, utf8)).first;
    }
    return static_cast<float>(kept->second + 2 * std::max(outline, 0));
}

int FontCache::shapedWidth(Font* main, const std::string& fontFile, int px, bool bold,
                           std::string_view utf8) {
    Fallback fallback(*this, fontFile, px, bold);
    int total = 0;
    for (const Run& run : splitRuns(main, fallback, utf8)) {
        int w = 0, h = 0;
        // A run is marked as fallback only after fill() returned a font on this same object, so
        // the pointer is not null here.
        TTF_SizeUTF8(run.fallback ? fallback.fill()->font : main->font, run.text.c_str(), &w, &h);
        total += w;
    }
    return total;
}

// With an outline the image holds the outline pass alone, and the fill is drawn by a separate call
// with outline 0. That fill belongs `outline` pixels right of and below this image's top left
// corner. The image is empty when the text is empty or the main font does not open.
TextImage FontCache::renderLine(const std::string& fontFile, float size, std::string_view utf8, bool bold,
                                const Color4B& color, int outline) {
    closeIdleFonts();
    TextImage image;
    outline = std::max(outline, 0);
    int px = static_cast<int>(std::lround(size));
    Font* main = open(fontFile, px, bold, 0);
    if (!main || utf8.empty()) return image;
    Font* mainPass = outline > 0 ? open(fontFile, px, bold, outline) : main;
    if (!mainPass) return image;
    Fallback fallbacks(*this, fontFile, px, bold);
    std::vector<Run> runs = splitRuns(main, fallbacks, utf8);
    Font* fallback = fallbacks.opened();
    // Asked for after splitRuns(), which is what opens the fallback. If the outline pass cannot be
    // opened, its runs are skipped and their width stays blank.
    Font* fallbackPass = fallbacks.pass(outline);
    // Runs sit side by side at the fill's advances; every run shares the main font's baseline.
    int width = 0;
    std::vector<int> xs;
    for (const Run& run : runs) {
        xs.push_back(width);
        int w = 0, h = 0;
        TTF_SizeUTF8(run.fallback ? fallback->font : main->font, run.text.c_str(), &w, &h);
        width += w;
    }
    int lineHeight = std::max(TTF_FontLineSkip(main->font), TTF_FontHeight(main->font));
    image.width = width + 2 * outline;
    image.height = lineHeight + 2 * outline;
    if (image.width <= 0 || image.height <= 0) return TextImage{};
    image.rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u, 0);
    // Every pixel gets the text colour, even where alpha stays 0, so blending neighbouring pixels
    // mixes in no black. The loop below writes alpha only.
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = color.r;
        image.rgba[i + 1] = color.g;
        image.rgba[i + 2] = color.b;
    }
    const int mainAscent = TTF_FontAscent(main->font);
    for (size_t r = 0; r < runs.size(); ++r) {
        Font* f = runs[r].fallback ? fallbackPass : mainPass;
        Font* fill = runs[r].fallback ? fallback : main;
        if (!f) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f->font, runs[r].text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // RGBA32 fixes the byte order on every platform, so alpha is byte 3 of each pixel.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) continue;
        // The outline pass draws `outline` pixels further out than the fill on every side.
        int ox = xs[r];
        // Lines up the baselines: with ascents of 20 for the main font and 17 for the fallback,
        // the run moves down 3 rows. An ascent of 23 gives -3, and the rows above the image are
        // cut off. Fill ascents are used for both passes, so outline and fill shift alike.
        int oy = mainAscent - TTF_FontAscent(fill->font);
        if (SDL_LockSurface(rgba) == 0) {
            for (int y = 0; y < rgba->h; ++y) {
                int dy = oy + y;
                if (dy < 0 || dy >= image.height) continue;
                const auto* src =
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
                for (int x = 0; x < rgba->w; ++x) {
                    int dx = ox + x;
                    if (dx < 0 || dx >= image.width) continue;
                    // Scales coverage by the colour's alpha, rounded to nearest: 200 * 200 + 127 =
                    // 40127, divided by 255 gives 157.
                    uint8_t cover = static_cast<uint8_t>((src[x * 4 + 3] * color.a + 127) / 255);
                    uint8_t& a = image.rgba[(static_cast<size_t>(dy) * static_cast<size_t>(image.width) +
                                             static_cast<size_t>(dx)) *
                                                4u +
                                            3u];
                    // Outlined runs overlap: a run 50 wide with an outline of 2 covers 54 columns,
                    // while the next starts at column 50. Taking the larger alpha keeps the later
                    // run's empty pixels from erasing the earlier one.
                    a = std::max(a, cover);
                }
            }
            SDL_UnlockSurface(rgba);
        }
        SDL_FreeSurface(rgba);
    }
    return image;
}

}  // namespace engine
