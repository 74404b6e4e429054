// The generated images: every picture the game asks for by name exists in the built resource
// tree as an RGBA PNG of the size the art manifest documents, and the manifest itself is true.

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"

namespace {

// Both roots are macros supplied by the build: the pictures are read from the built resource tree,
// the manifest from the source tree.
const std::string kResDir = TIVOK_RES_DIR;
const std::string kManifest = std::string(TIVOK_SOURCE_DIR) + "/tools/artgen/MANIFEST.md";

// Holds only the IHDR fields that the tests compare.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;  // 6 = RGBA
};

// PNG stores its integers with the highest byte first: 00 00 00 5C reads as 92. Each byte is
// widened to 32 unsigned bits before the shift, so a top byte of 0x80 or more cannot run into the
// sign bit of an int.
std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Reads the signature and the IHDR chunk, which a valid PNG must start with.
std::optional<PngHeader> readPngHeader(const std::string& file) {
    // Binary mode matters because the signature holds a carriage return and line feeds, which a
    // text stream may translate.
    std::ifstream in(file, std::ios::binary);
    // 26 bytes reach just past the colour type: 8 of signature, 4 of chunk length, 4 of chunk
    // type, 4 of width, 4 of height, then one byte each for depth and colour type. A shorter file
    // fails the read and yields no header.
    std::array<unsigned char, 26> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
    constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        if (bytes[i] != kSignature[i]) return std::nullopt;
    }
    // The data part of IHDR is 13 bytes long by the standard, so another length means the fields
    // below are not where they are read.
    if (bigEndian(&bytes[8]) != 13 || std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
        return std::nullopt;
    }
    return PngHeader{bigEndian(&bytes[16]), bigEndian(&bytes[20]), bytes[24], bytes[25]};
}

// Zero doubles as "not given": a row whose size cannot be parsed keeps a zero size, which no real
// picture matches.
struct ManifestRow {
    int width = 0;
    int height = 0;
    std::array<int, 4> insets{};  // left, top, right, bottom; all 0 when not nine-slice
};

// Rows look like: | `path` | 92x95 | 46,46,46,46 | purpose |   (insets "-" when none)
std::map<std::string, ManifestRow> readManifest() {
    // A manifest that cannot be opened yields an empty map rather than an error;
    // ManifestListsTheImages catches that by asking for more than 100 rows.
    std::map<std::string, ManifestRow> rows;
    std::ifstream in(kManifest);
    std::string line;
    while (std::getline(in, line)) {
        // Only rows whose first cell opens with a backquote are images. This skips headings,
        // separator lines and the numbered sector table.
        if (line.rfind("| `", 0) != 0) continue;
        // The path starts at index 3, after the bar, the blank and the backquote. In "| `a.png` |
        // 92x95 |" the closing backquote is at 8, so the path is the 5 characters from 3.
        const std::size_t pathEnd = line.find('`', 3);
        const std::string path = line.substr(3, pathEnd - 3);
        std::istringstream rest(line.substr(pathEnd + 1));
        std::string bar, size, insets;
        // Cells are split at white space, so a size or an inset list must be written without
        // blanks inside it.
        rest >> bar >> size >> bar >> insets;
        ManifestRow row;
        char x = 0;
        // The number stops at the "x", which the char then takes up: "92x95" gives 92 and 95. The
        // commas of the insets are consumed the same way.
        std::istringstream(size) >> row.width >> x >> row.height;
        if (insets != "-") {
            char comma = 0;
            std::istringstream(insets) >> row.insets[0] >> comma >> row.insets[1] >> comma >> row.insets[2] >>
                comma >> row.insets[3];
        }
        // If a path is listed twice, the later row wins.
        rows[path] = row;
    }
    return rows;
}

// Every image path the game's code names, with the six language codes for the localised ones.
std::vector<std::string> imagesTheGameNames() {
    std::vector<std::string> paths = {
        "battle/res/box.png",
        "battle/res/baoxiang_01.png",
        "battle/res/jiaqiu.png",
        "battle/res/baoxiang_diaoxia_01.png",
        "battle/res/chuizi.png",
        "battle/res/chuizi_01.png",
        "battle/res/tuihou.png",
        "battle/res/tuihou_01.png",
        "battle/res/yanchangxian.png",
        "battle/res/yanchangxian_01.png",
        "battle/res/jiashu_3ji_01.png",
        "battle/res/jiashu_3ji_02.png",
        "battle/res/xiaobaoxiang_01.png",
        "battle/res/minizhuanpan.png",
        "battle/res/xinshou_yidao_zhezhao_tu.png",
        "common/res/tishi_kuang.png",
        "common/res/anniuxiaoguo.png",
        "lottery/res/cishu_01.png",
        "lottery/res/cishu_02.png",
        "lottery/res/cishu_03.png",
        "lottery/res/cishu_04.png",
        "lottery/res/cishu_05.png",
        "lottery/res/jiangpin_02.png",
        "lottery/res/jiangpin_03.png",
        "lottery/res/jiangpin_04.png",
        "lottery/res/zhuanpan_02.png",
        "lottery/res/zhuanpan_03.png",
        "lottery/res/zhuanpan_05.png",
        "lottery/res/zhuanpan_06.png",
        "revival/res/unknowball.png",
        "revival/res/qiukuang.png",
        "shop/res/shangdian_goumai_txzz_tu.png",
        // Asked for as "res/shop/res/..." under the search path "res": shipped under both names.
        "res/shop/res/dikuang.png",
        "res/shop/res/dikuang_xuanzhong.png",
        "res/shop/res/dikuang_yiyong.png",
        "shop/res/dikuang.png",
        "shop/res/dikuang_xuanzhong.png",
        "shop/res/dikuang_yiyong.png",
    };
    // Six codes times four names add 24 paths, such as "lang/res/en/bestvalue.png".
    for (const char* code : {"en", "ja", "pt", "ru", "es", "tr"}) {
        for (const char* name : {"mostpopular.png", "bestvalue.png", "pingfenanniu.png", "spinandwin.png"}) {
            paths.push_back(std::string("lang/res/") + code + "/" + name);
        }
    }
    return paths;
}

// The ASSERT returns from this helper only, so a missing picture ends its own checks while the
// caller's loop goes on to the next path.
void expectImageMatches(const std::string& path, const ManifestRow& row) {
    const std::optional<PngHeader> png = readPngHeader(kResDir + "/" + path);
    ASSERT_TRUE(png.has_value()) << path << " is missing or not a PNG";
    EXPECT_EQ(png->width, static_cast<std::uint32_t>(row.width)) << path;
    EXPECT_EQ(png->height, static_cast<std::uint32_t>(row.height)) << path;
    EXPECT_EQ(png->bitDepth, 8) << path;
    EXPECT_EQ(png->colourType, 6) << path << " is not RGBA";
}

TEST(ArtResources, ManifestListsTheImages) {
    const auto manifest = readManifest();
    // Stops here when the manifest is unreadable, instead of reporting each path as missing. In a
    // map the count is 0 or 1, so the loop below is a plain presence check.
    ASSERT_GT(manifest.size(), 100u) << "cannot read " << kManifest;
    for (const std::string& path : imagesTheGameNames()) EXPECT_EQ(manifest.count(path), 1u) << path;
}

TEST(ArtResources, NamedImagesAreBuiltAtTheirDocumentedSize) {
    const auto manifest = readManifest();
    for (const std::string& path : imagesTheGameNames()) {
        const auto row = manifest.find(path);
        if (row == manifest.end()) continue;  // reported by ManifestListsTheImages
        SCOPED_TRACE(path);
        expectImageMatches(path, row->second);
    }
}

TEST(ArtResources, EveryManifestRowMatchesItsBuiltImage) {
    for (const auto& [path, row] : readManifest()) {
        // The helper is shared by several tests; the trace ties a failure inside it to the row
        // being checked.
        SCOPED_TRACE(path);
        expectImageMatches(path, row);
    }
}

// The board cell shows its box and chest (and their halos) at exactly 92 x 95.
TEST(ArtResources, CellPicturesFillTheCell) {
    // The size is written out here instead of taken from the manifest, so changing the picture and
    // its row together still fails.
    for (const char* path : {"battle/res/box.png", "battle/res/baoxiang_01.png"}) {
        const std::optional<PngHeader> png = readPngHeader(kResDir + "/" + path);
        ASSERT_TRUE(png.has_value()) << path;
        EXPECT_EQ(png->width, 92u) << path;
        EXPECT_EQ(png->height, 95u) << path;
    }
}

// The comparison is strict, so at least one column and one row must remain: a width of 92 with
// side insets of 45 and 45 leaves 2 columns. Pictures without insets compare 0 with their size,
// which also fails for a row whose size was not parsed.
TEST(ArtResources, NineSliceInsetsLeaveAStretchableMiddle) {
    for (const auto& [path, row] : readManifest()) {
        const auto& [left, top, right, bottom] = row.insets;
        EXPECT_LT(left + right, row.width) << path;
        EXPECT_LT(top + bottom, row.height) << path;
    }
    // The toast stretches its frame to at least 378 x 124: it must be a nine-slice picture.
    const ManifestRow toast = readManifest()["common/res/tishi_kuang.png"];
    EXPECT_GT(toast.insets[0], 0);
    // The source may be no larger than the smallest frame, so that the toast only ever stretches
    // it.
    EXPECT_LE(toast.width, 378);
    EXPECT_LE(toast.height, 124);
}

// While spinning the dialog shows one picture per sector group; the wheel faces must put the
// matching prize kind in each sector, as the manifest's sector table states.
TEST(ArtResources, WheelSectorsMatchTheSectorPictures) {
    const std::map<int, std::string> pictureOfSector = {
        {0, "jiangpin_03.png"}, {3, "jiangpin_03.png"}, {7, "jiangpin_03.png"},
        {2, "jiangpin_04.png"}, {4, "jiangpin_04.png"}, {6, "jiangpin_04.png"},
        {1, "jiangpin_02.png"}, {5, "jiangpin_02.png"}, {8, "jiangpin_02.png"},
    };
    std::ifstream in(kManifest);
    std::string line;
    std::map<int, std::pair<std::string, std::string>> sectors;  // sector -> (key, picture)
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string bar, sector, key, count, picture;
        // Reads the cells as single words. On a line with fewer cells the remaining strings stay
        // empty, and the filters below drop it.
        cells >> bar >> sector >> bar >> key >> bar >> count >> bar >> picture;
        // The digits test has to come before std::stoi, which throws on text such as a heading or
        // a quoted path.
        if (bar != "|" || sector.empty() || sector.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A numbered row of some other table gets past the digits test but names no sector
        // picture.
        if (picture.rfind("jiangpin_", 0) != 0) continue;
        sectors[std::stoi(sector)] = {key, picture};
    }
    ASSERT_EQ(sectors.size(), 9u);
    std::map<std::string, std::set<std::string>> keysOfPicture;
    for (const auto& [sector, entry] : sectors) {
        // at() throws for a sector outside 0 to 8, so nine rows with a wrong number among them
        // still fail the test.
        EXPECT_EQ(entry.second, pictureOfSector.at(sector)) << "sector " << sector;
        // Collects the different keys seen beside each picture. Sectors 0, 3 and 7 share
        // "jiangpin_03.png", so their three rows must add the same key; one that differs makes the
        // set hold 2.
        keysOfPicture[entry.second].insert(entry.first);
    }
    for (const auto& [picture, keys] : keysOfPicture)
        EXPECT_EQ(keys.size(), 1u) << picture << " mixes prize kinds";
}

TEST(ArtResources, FontsAndTheirLicencesAreInTheTree) {
    for (const char* font : {"lang/tivok_01.ttf", "lang/tivok_cjk.ttf"}) {
        std::ifstream in(kResDir + "/" + font, std::ios::binary);
        std::array<unsigned char, 4> tag{};
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(tag.data()), tag.size())) << font;
        EXPECT_EQ(bigEndian(tag.data()), 0x00010000u) << font << " is not a TrueType font";
    }
    {
        // The bold CJK face is a font collection (its first face is the Japanese one).
        std::ifstream in(kResDir + "/lang/tivok_cjk_bold.ttc", std::ios::binary);
        std::string tag(4, '\0');
        ASSERT_TRUE(in.read(tag.data(), 4)) << "lang/tivok_cjk_bold.ttc";
        EXPECT_EQ(tag, "ttcf");
    }
    for (const char* licence :
         {"lang/tivok_01.LICENSE", "lang/tivok_cjk.LICENSE", "lang/tivok_cjk_bold.LICENSE"}) {
        std::ifstream in(kResDir + "/" + licence);
        std::string first;
        EXPECT_TRUE(std::getline(in, first) && !first.empty()) << licence;
    }
}

// The heights of the bands of rows where a title's gold fill shows, between its side stars.
std::vector<int> fillBands(const std::string& path) {
    std::ifstream in(kResDir + "/" + path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = engine::TextureCache::decodePixels(bytes.data(), bytes.size());
    if (!image) return {};
    std::vector<int> bands;
    int run = 0;
    for (int y = 0; y < image->height; ++y) {
        bool fill = false;
        for (int x = 90; x < image->width - 90 && !fill; ++x) {
            const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
            fill = p[3] > 200 && p[0] > 200 && p[1] > 150 && p[2] < 200;
        }
        if (fill) {
            ++run;
        } else if (run > 0) {
            bands.push_back(run);
            run = 0;
        }
    }
    if (run > 0) bands.push_back(run);
    return bands;
}

// A lottery title too long for one line breaks into two rather than shrink: its letters keep
// at least 80% of the height of the English ones.
TEST(ArtResources, LotteryTitlesKeepTheirLetterHeight) {
    const std::vector<int> english = fillBands("lang/res/en/spinandwin.png");
    ASSERT_EQ(english.size(), 1u);
    for (const char* code : {"ja", "pt", "ru", "es", "tr"}) {
        const std::string path = std::string("lang/res/") + code + "/spinandwin.png";
        // Bands much lower than a letter are accents (the dot of "İ", a cedilla).
        std::vector<int> lines;
        for (int band : fillBands(path))
            if (band >= english.front() / 3) lines.push_back(band);
        ASSERT_FALSE(lines.empty()) << path;
        for (int line : lines) EXPECT_GE(line, 0.8 * english.front()) << path;
    }
}

}  // namespace
