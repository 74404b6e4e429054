/*
 * Turns the XML text of a particle file into a filled ParticleConfig, or a message saying why it
 * cannot. parseParticlePlist walks the dictionary as key and value pairs and hands each pair to
 * ConfigBuilder, which finds the key in its tables, checks the value's kind and range, and writes
 * through a pointer into the config being built. The first bad value ends the whole parse. The
 * caller's config is assigned only after the last pair has passed, so a rejected file leaves it as
 * it was.
 */
#include "engine/particles/ParticleConfig.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <pugixml.hpp>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr float kBig = 1.0e6f;
constexpr size_t kMaxTextureName = 512;

// One row of the number table. Both limits are inclusive and are checked before anything is
// written through `out`, which points into the config under construction.
struct NumberKey {
    const char* key;
    float* out;
    float lo;
    float hi;
};

// A plist number: <real>, <integer>, <true/> or <false/>.
bool readNumber(const pugi::xml_node& value, double& out) {
    std::string kind = value.name();
    if (kind == "true" || kind == "false") {
        out = kind == "true" ? 1.0 : 0.0;
        return true;
    }
    if (kind != "real" && kind != "integer") return false;
    const char* text = value.child_value();
    char* end = nullptr;
    out = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    // The whole text must be one finite number: empty text leaves `end` at `text`, "12px" stops at
    // the p, and "1e999" overflows to infinity, so all three fail, while "40 " passes because the
    // loop above steps over trailing blanks.
    return end != text && end && *end == '\0' && std::isfinite(out);
}

// Holds raw pointers into the config given to the constructor, so that config must outlive the
// builder and stay at the same address.
class ConfigBuilder {
  public:
    explicit ConfigBuilder(ParticleConfig& c) : _c(c) {
        Color4F* colours[4] = {&c.startColor, &c.startColorVar, &c.endColor, &c.endColorVar};
        const char* prefixes[4] = {"startColor", "startColorVariance", "finishColor", "finishColorVariance"};
        const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
        for (int i = 0; i < 4; ++i) {
            float* parts[4] = {&colours[i]->r, &colours[i]->g, &colours[i]->b, &colours[i]->a};
            // The two colour vectors grow in step, so an index means the same entry in both. With
            // i = 2 and k = 3 the key is "finishColorAlpha" at index 11, and its output is
            // endColor.a.
            for (int k = 0; k < 4; ++k) {
                _colourKeys.push_back(std::string(prefixes[i]) + channels[k]);
                _colourOut.push_back(parts[k]);
            }
        }
        _numbers = {
            {"duration", &c.duration, -1.0f, kBig},
            {"particleLifespan", &c.life, 0.0f, 10000.0f},
            {"particleLifespanVariance", &c.lifeVar, 0.0f, 10000.0f},
            {"angle", &c.angle, -kBig, kBig},
            {"angleVariance", &c.angleVar, 0.0f, kBig},
            {"gravityx", &c.gravity.x, -kBig, kBig},
            {"gravityy", &c.gravity.y, -kBig, kBig},
            {"speed", &c.speed, -kBig, kBig},
            {"speedVariance", &c.speedVar, 0.0f, kBig},
            {"radialAcceleration", &c.radialAccel, -kBig, kBig},
            {"radialAccelVariance", &c.radialAccelVar, 0.0f, kBig},
            {"tangentialAcceleration", &c.tangentialAccel, -kBig, kBig},
            {"tangentialAccelVariance", &c.tangentialAccelVar, 0.0f, kBig},
            {"maxRadius", &c.startRadius, -kBig, kBig},
            {"maxRadiusVariance", &c.startRadiusVar, 0.0f, kBig},
            {"minRadius", &c.endRadius, -kBig, kBig},
            {"minRadiusVariance", &c.endRadiusVar, 0.0f, kBig},
            {"rotatePerSecond", &c.rotatePerSecond, -kBig, kBig},
            {"rotatePerSecondVariance", &c.rotatePerSecondVar, 0.0f, kBig},
            {"startParticleSize", &c.startSize, 0.0f, 10000.0f},
            {"startParticleSizeVariance", &c.startSizeVar, 0.0f, 10000.0f},
            {"finishParticleSize", &c.endSize, -1.0f, 10000.0f},
            {"finishParticleSizeVariance", &c.endSizeVar, 0.0f, 10000.0f},
            {"rotationStart", &c.startSpin, -kBig, kBig},
            {"rotationStartVariance", &c.startSpinVar, 0.0f, kBig},
            {"rotationEnd", &c.endSpin, -kBig, kBig},
            {"rotationEndVariance", &c.endSpinVar, 0.0f, kBig},
            {"sourcePositionVariancex", &c.posVar.x, 0.0f, kBig},
            {"sourcePositionVariancey", &c.posVar.y, 0.0f, kBig},
        };
    }

    // False (with `error`) when the key is known and its value unusable; unknown keys are skipped.
    bool apply(const std::string& key, const pugi::xml_node& value, const std::string& plistPath,
               std::string& error) {
        if (key == "textureFileName") return readTexture(value, plistPath, error);
        double v = 0.0;
        auto number = [&](float lo, float hi) {
            if (!readNumber(value, v)) {
                error = "\"" + key + "\" is not a number";
                return false;
            }
            // NaN would slip through this test, since both comparisons are false for it;
            // readNumber has already turned it away.
            if (v < lo || v > hi) {
                error = "\"" + key + "\" is out of range";
                return false;
            }
            return true;
        };
        for (const NumberKey& k : _numbers)
            if (key == k.key) {
                if (!number(k.lo, k.hi)) return false;
                *k.out = static_cast<float>(v);
                return true;
            }
        for (size_t i = 0; i < _colourKeys.size(); ++i)
            if (key == _colourKeys[i]) {
                if (!number(0.0f, 1.0f)) return false;
                *_colourOut[i] = static_cast<float>(v);
                return true;
            }
        struct IntKey {
            const char* key;
            int* out;
            int lo, hi;
        };
        // These locals stand in for the two enum fields, which an int pointer cannot address. One
        // call handles one key, so -1 still means "not the key just read" when they are tested
        // below.
        int mode = -1, position = -1;
        const IntKey ints[] = {{"maxParticles", &_c.maxParticles, 0, 5000},
                               {"emitterType", &mode, 0, 1},
                               {"positionType", &position, 0, 2},
                               {"blendFuncSource", &_c.blendSource, 0, 0xFFFF},
                               {"blendFuncDestination", &_c.blendDestination, 0, 0xFFFF}};
        for (const IntKey& k : ints)
            if (key == k.key) {
                // The range is tested before rounding, so 5000.4 for maxParticles is refused
                // rather than rounded to 5000, while 39.6 is accepted and stored as 40.
                if (!number(static_cast<float>(k.lo), static_cast<float>(k.hi))) return false;
                *k.out = static_cast<int>(std::lround(v));
                if (mode >= 0)
                    _c.mode = mode == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
                // The cast relies on PositionType declaring Free, Relative and Grouped in the
                // order 0, 1, 2; reordering the enum would change what existing files mean.
                if (position >= 0) _c.positionType = static_cast<ParticleConfig::PositionType>(position);
                return true;
            }
        return true;
    }

  private:
    bool readTexture(const pugi::xml_node& value, const std::string& plistPath, std::string& error) {
        if (std::strcmp(value.name(), "string") != 0) {
            error = "\"textureFileName\" is not a string";
            return false;
        }
        std::string name = value.child_value();
        if (name.size() > kMaxTextureName) {
            error = "\"textureFileName\" is too long";
            return false;
        }
        // Beside the particle file first, as particle editors write it; else a resource name
        // (the texture cache refuses one that leaves the resource tree).
        size_t slash = plistPath.find_last_of('/');
        // Keeps the slash: "fx/spark.plist" with "star.png" gives "fx/star.png". A plist path
        // without a slash leaves the name alone.
        std::string beside = slash == std::string::npos ? name : plistPath.substr(0, slash + 1) + name;
        // An empty name must not reach the lookup, because `beside` would then be just the
        // directory. The name is checked before the file system is asked.
        bool besideExists = !name.empty() && FileUtils::isResourceName(name) &&
                            !FileUtils::getInstance().fullPathForFilename(beside).empty();
        _c.texture = besideExists ? beside : name;
        return true;
    }

    ParticleConfig& _c;
    std::vector<NumberKey> _numbers;
    std::vector<std::string> _colourKeys;
    std::vector<float*> _colourOut;
};

}  // namespace

bool parseParticlePlist(std::string_view text, const std::string& plistPath, ParticleConfig& out,
                        std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("not valid XML (") + parsed.description() + " at offset " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict> at the top";
        return false;
    }
    // Starts from the struct's defaults, which is how absent keys keep them. When a key appears
    // twice, the later value overwrites the earlier one.
    ParticleConfig config;
    ConfigBuilder builder(config);
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (std::strcmp(node.name(), "key") != 0) {
            error = std::string("<") + node.name() + "> where a <key> was expected";
            return false;
        }
        // Text between the elements is passed over, so the value is the next element after the
        // key.
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) {
            error = std::string("\"") + node.child_value() + "\" has no value";
            return false;
        }
        if (!builder.apply(node.child_value(), value, plistPath, error)) return false;
        // Moves on to the value so that the loop's own step lands after it; otherwise the value
        // element would be taken for the next key and the file rejected.
        node = value;
    }
    out = config;
    return true;
}

}  // namespace engine
