/*
 * Builds node trees and animation timelines from JSON layout files, and can print a tree as text.
 * A requested name is turned into a ".layout.json" path, parsed once into a cache shared by tree
 * and timeline loading, then walked by NodeBuilder or TimelineBuilder. Both read values through a
 * LayoutJson, which logs a bad member and leaves the default in place, so one mistake in a file
 * costs a property, key, track or child instead of the whole layout. Texts handed in directly take
 * the same path but bypass the cache.
 */
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <unordered_map>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutJson.h"
#include "engine/ui/LayoutNodeInfo.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

using rapidjson::Value;

// The words a file may use for "kind", in the order of the Kind enumerators: kindOf casts the
// index of the matching word straight to Kind, so a new kind must go at the same place in both
// lists.
const char* const kKinds[] = {"node",   "panel", "image",    "sprite", "scale9sprite",
                              "button", "text",  "listview", "widget"};
// kUnknown stands last and has no word of its own, so its value, 9, is also the number of words in
// kKinds and serves as the loop bound in kindOf.
enum Kind { kNode, kPanel, kImage, kSprite, kScale9Sprite, kButton, kText, kListView, kWidget, kUnknown };

// Members accepted on a node of whatever kind. "touch", "swallow" and "enabled" are listed
// although they suit widgets alone, so that a plain node gets the specific warning from build
// instead of being told that the member is unknown.
const std::vector<const char*> kCommonMembers = {
    "kind",  "name",    "tag",    "position", "anchor", "size",     "scale",          "rotation",
    "z",     "visible", "color",  "opacity",  "custom", "children", "cascadeOpacity", "cascadeColor",
    "touch", "swallow", "enabled"};

// The members a kind accepts besides the common ones. It has to keep step with what applyKind,
// applyText and applyButton read: a member that is read there but not listed here would work and
// still be reported as unknown.
std::vector<const char*> kindMembers(Kind kind) {
    switch (kind) {
        case kPanel:
            return {"background", "clip"};
        case kImage:
            return {"texture", "scale9", "capInsets"};
        case kSprite:
            return {"texture", "flipX", "flipY"};
        case kScale9Sprite:
            return {"texture", "capInsets"};
        case kButton:
            return {"normal", "pressed", "disabled", "scale9", "capInsets", "highlight", "title"};
        case kText:
            return {"text",    "font",   "fontSize", "textColor", "bold",
                    "outline", "shadow", "hAlign",   "vAlign",    "minFontSize"};
        case kListView:
            return {"direction", "itemsMargin", "gravity", "clip", "background"};
        // Plain nodes, plain widgets and unknown kinds have nothing beyond the common members.
        default:
            return {};
    }
}

// Why a document cannot be used ("" when it can): not JSON, or not an object.
std::string parseDocument(rapidjson::Document& doc, const std::string& text) {
    // The iterative parser keeps its state on the heap instead of recursing, so deeply nested text
    // does not use up the call stack before the depth limit in addChildren can apply.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError())
        return std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
               std::to_string(doc.GetErrorOffset()) + ")";
    // Valid JSON such as [] or 3 is refused here because the readers look up members on the top
    // value, which rapidjson allows on objects only.
    if (!doc.IsObject()) return "the file should hold a JSON object";
    return {};
}

// Parses a text handed in by name; false, with the reason logged, when it cannot be used.
bool parseLogged(rapidjson::Document& doc, const std::string& text, const std::string& fileName) {
    const std::string error = parseDocument(doc, text);
    if (!error.empty()) log("ui", fileName + ": error: " + error);
    return error.empty();
}

// A layout file as read once: its parsed document, or why it cannot be used.
struct LayoutFile {
    // Null exactly when error is not empty. It is const because trees and timelines built later
    // read the same parsed document.
    std::shared_ptr<const rapidjson::Document> document;
    std::string error;
};

// Every layout file read so far, by its resolved path. Files are resources: read once, they do not
// change while the game runs, and a file that cannot be used stays unusable. A name that resolves
// to no file is not kept, so it is looked for again next time.
std::unordered_map<std::string, std::shared_ptr<const LayoutFile>>& layoutFiles() {
    // Built on first use and kept until the program ends; LayoutReader::dropCache empties it.
    static std::unordered_map<std::string, std::shared_ptr<const LayoutFile>> files;
    return files;
}

// Takes a resolved path, so two names that resolve to the same file share one entry. The result is
// never null: a failure is returned as an entry whose error is set.
std::shared_ptr<const LayoutFile> readLayoutFile(const std::string& fullPath) {
    auto& files = layoutFiles();
    if (auto it = files.find(fullPath); it != files.end()) return it->second;
    auto file = std::make_shared<LayoutFile>();
    std::optional<std::string> text = FileUtils::readWholeFile(fullPath, LayoutReader::MAX_FILE_BYTES);
    if (!text) {
        // A missing value stands for both a failed read and a file over the limit, hence the
        // wording that covers the two.
        file->error = "layout file unreadable or larger than " +
                      std::to_string(LayoutReader::MAX_FILE_BYTES) + " bytes";
    } else {
        auto doc = std::make_shared<rapidjson::Document>();
        file->error = parseDocument(*doc, *text);
        // The document is stored only after a clean parse, so a half-parsed one never reaches a
        // builder.
        if (file->error.empty()) file->document = std::move(doc);
    }
    // Failures are stored as well, so a broken file is not read again at each request. The map and
    // the caller share ownership, which keeps the entry alive for the caller even if the cache is
    // dropped.
    files.emplace(fullPath, file);
    return file;
}

// The parsed document of a layout, or null with the reason logged (as at every use).
std::shared_ptr<const rapidjson::Document> layoutDocument(const std::string& layoutPath) {
    std::string full = FileUtils::getInstance().fullPathForFilename(layoutPath);
    // Returning before readLayoutFile keeps the unresolved name out of the cache, so a file that
    // turns up later can still be found.
    if (full.empty()) {
        log("ui", layoutPath + ": error: layout file not found");
        return nullptr;
    }
    std::shared_ptr<const LayoutFile> file = readLayoutFile(full);
    // The cached reason is logged under the name the caller asked for, not the resolved path.
    if (!file->document) log("ui", layoutPath + ": error: " + file->error);
    return file->document;
}

// Turns the JSON of one layout into nodes by recursion: build makes a node, applies its members
// and calls addChildren, which calls build again. It keeps no state between nodes except the
// reference to the LayoutJson, which must outlive it and supplies the file name for messages and
// node infos.
class NodeBuilder {
  public:
    explicit NodeBuilder(LayoutJson& json) : _json(json) {}

    // Builds a node and its subtree (autoreleased); never null.
    Node* build(const Value& v, const std::string& where, int depth);

  private:
    Kind kindOf(const Value& v, const std::string& where, std::string& kindName);
    Node* make(Kind kind);
    void checkTexture(const std::string& path, const std::string& where);
    void applyCommon(Node* node, const Value& v, const std::string& where);
    void applyWidget(Widget* widget, const Value& v, const std::string& where);
    void applyBackground(Layout* panel, const Value& v, const std::string& where);
    void applyKind(Node* node, Kind kind, const Value& v, const std::string& where);
    void applyText(Text* text, const Value& v, const std::string& where);
    void applyButton(Button* button, const Value& v, const std::string& where);
    void addChildren(Node* node, Kind kind, const Value& v, const std::string& where, int depth);

    LayoutJson& _json;
};

// Finds the kind and leaves its word in kindName. An absent or non-text "kind" gives kNode with
// "node". An unrecognised word gives kUnknown and stays in kindName for the warning, and build
// then replaces it.
Kind NodeBuilder::kindOf(const Value& v, const std::string& where, std::string& kindName) {
    kindName = "node";
    if (!_json.getString(v, "kind", kindName, where)) return kNode;
    for (int i = 0; i < kUnknown; ++i)
        if (kindName == kKinds[i]) return static_cast<Kind>(i);
    _json.warn(where, "unknown kind \"" + kindName + "\"; made a plain node");
    return kUnknown;
}

// Creates a bare node of the kind, with the defaults of its class. The static casts in applyKind
// rely on the types chosen here, so a change of class for a kind has to be made in both places.
Node* NodeBuilder::make(Kind kind) {
    switch (kind) {
        case kPanel:
            return Layout::create();
        case kImage:
            return ImageView::create();
        case kSprite:
            return Sprite::create();
        case kScale9Sprite:
            return Scale9Sprite::create();
        case kButton:
            return Button::create();
        case kText:
            return Text::create();
        case kListView:
            return ListView::create();
        case kWidget:
            return Widget::create();
        default:
            return Node::create();
    }
}

// Reports a picture that cannot be found, at load time and with the node's place in the file. It
// does not stop the load: the caller still hands the path to the node.
void NodeBuilder::checkTexture(const std::string& path, const std::string& where) {
    // An empty path means that no picture was given, as for a button without a "pressed" one, and
    // is no error.
    if (path.empty()) return;
    if (!TextureCache::getInstance()->isImageAvailable(path))
        _json.error(where, "texture \"" + path + "\" not found (the placeholder shows)");
}

// The kind decides the class and the accepted members; then come kind-specific members, common
// ones, widget ones and finally the children. `where` is the node's path in the file, such as
// "(root)/menu/#2", and appears in each message; `depth` is 0 for the root.
Node* NodeBuilder::build(const Value& v, const std::string& where, int depth) {
    std::string kindName;
    Kind kind = kindOf(v, where, kindName);
    Node* node = make(kind);
    // The node is remembered as what was really made, so an unknown word does not show up later in
    // getKind or describeTree.
    if (kind == kUnknown) kindName = "node";
    std::vector<const char*> allowed = kCommonMembers;
    for (const char* m : kindMembers(kind)) allowed.push_back(m);
    _json.checkMembers(v, allowed, where);

    std::string custom;
    _json.getString(v, "custom", custom, where);
    // Attached to plain nodes and widgets alike, since this is how a node's file and kind are
    // found again after loading. An absent "custom" is recorded as an empty text.
    node->addComponent(LayoutNodeInfo::create(_json.file(), kindName, custom));

    std::string name;
    if (_json.getString(v, "name", name, where)) node->setName(name);
    applyKind(node, kind, v, where);
    applyCommon(node, v, where);
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        // The widget gets its own copy of the custom text because lookups prefer a widget's own
        // property over the recorded one.
        widget->setCustomProperty(custom);
        applyWidget(widget, v, where);
    } else {
        for (const char* key : {"touch", "swallow", "enabled"})
            if (LayoutJson::member(v, key))
                _json.warn(where, std::string("\"") + key + "\" applies to widgets only; ignored");
    }
    // The children come last, when this node already has its size and its other settings.
    addChildren(node, kind, v, where, depth);
    return node;
}

// Sets what nodes of different kinds have in common. A setter is called only when its member was
// read successfully, so an absent or faulty one leaves what creation and applyKind set. "size" is
// missing here on purpose: it depends on the kind and is handled there.
void NodeBuilder::applyCommon(Node* node, const Value& v, const std::string& where) {
    int tag = 0;
    if (_json.getInt(v, "tag", tag, where)) node->setTag(tag);
    Vec2 anchor;
    if (_json.getVec2(v, "anchor", anchor, where)) node->setAnchorPoint(anchor);
    Vec2 position;
    if (_json.getVec2(v, "position", position, where)) node->setPosition(position);
    Vec2 scale;
    if (_json.getScale(v, "scale", scale, where)) node->setScale(scale.x, scale.y);
    float rotation = 0;
    if (_json.getFloat(v, "rotation", rotation, where)) node->setRotation(rotation);
    int z = 0;
    if (_json.getInt(v, "z", z, where)) node->setLocalZOrder(z);
    bool visible = true;
    if (_json.getBool(v, "visible", visible, where)) node->setVisible(visible);
    Color3B color;
    if (_json.getColor3(v, "color", color, where)) node->setColor(color);
    int opacity = 255;
    // A value outside 0..255 is refused, not clamped: 300 logs a warning and leaves the opacity
    // unchanged. The range check is also what makes the narrowing cast lossless.
    if (_json.getInt(v, "opacity", opacity, where, 0, 255)) node->setOpacity(static_cast<uint8_t>(opacity));
    bool cascade = true;
    // A loaded node passes its opacity and colour on to its children unless the file says
    // otherwise, whatever default its class has. Setting both first means that an absent or faulty
    // member ends up as true.
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(true);
    if (_json.getBool(v, "cascadeOpacity", cascade, where)) node->setCascadeOpacityEnabled(cascade);
    cascade = true;
    if (_json.getBool(v, "cascadeColor", cascade, where)) node->setCascadeColorEnabled(cascade);
}

// Absent members keep the default of the widget's class, for instance touch on for a button and
// off for a panel.
void NodeBuilder::applyWidget(Widget* widget, const Value& v, const std::string& where) {
    bool flag = false;
    if (_json.getBool(v, "touch", flag, where)) widget->setTouchEnabled(flag);
    if (_json.getBool(v, "swallow", flag, where)) widget->setSwallowTouches(flag);
    if (_json.getBool(v, "enabled", flag, where)) widget->setEnabled(flag);
}

// Shared by panels and lists. The mere presence of the group turns the solid colour on:
// {"opacity": 128} draws the panel's current colour, white by default, at opacity 128. Without the
// group no background is switched on.
void NodeBuilder::applyBackground(Layout* panel, const Value& v, const std::string& where) {
    const Value* bg = _json.getObject(v, "background", where);
    if (!bg) return;
    const std::string at = where + " background";
    _json.checkMembers(*bg, {"color", "opacity"}, at);
    Color3B color;
    panel->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    if (_json.getColor3(*bg, "color", color, at)) panel->setBackGroundColor(color);
    int opacity = 255;
    if (_json.getInt(*bg, "opacity", opacity, at, 0, 255))
        panel->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
}

// The order matters at the end: "minFontSize" is checked against the font size and needs the text
// area, so both must be applied before it.
void NodeBuilder::applyText(Text* text, const Value& v, const std::string& where) {
    std::string s;
    if (_json.getString(v, "font", s, where)) text->setFontName(s);
    float size = 0;
    if (_json.getFloat(v, "fontSize", size, where)) {
        if (size > 0 && size <= 512)
            text->setFontSize(size);
        else
            _json.warn(where, "\"fontSize\" should be from 1 to 512; ignored");
    }
    if (_json.getString(v, "text", s, where)) text->setString(s);
    Color4B color;
    if (_json.getColor4(v, "textColor", color, where)) text->setTextColor(color);
    bool bold = false;
    if (_json.getBool(v, "bold", bold, where)) text->setBold(bold);
    if (const Value* outline = _json.getObject(v, "outline", where)) {
        const std::string at = where + " outline";
        _json.checkMembers(*outline, {"color", "width"}, at);
        // These defaults hold for members that are absent or faulty, which is why the results of
        // the getters below are ignored: an empty "outline" object gives a black outline of width
        // 1.
        Color4B oc = Color4B::BLACK;
        int width = 1;
        _json.getColor4(*outline, "color", oc, at);
        _json.getInt(*outline, "width", width, at, 1, 16);
        text->enableOutline(oc, width);
    }
    if (const Value* shadow = _json.getObject(v, "shadow", where)) {
        const std::string at = where + " shadow";
        _json.checkMembers(*shadow, {"color", "offset", "blur"}, at);
        Color4B sc = Color4B::BLACK;
        Vec2 offset(2, -2);
        int blur = 0;
        _json.getColor4(*shadow, "color", sc, at);
        // Read as a Vec2 because getSize refuses negative numbers, while an offset may well be
        // negative, as the default (2, -2) is. It becomes a Size only for the call below.
        _json.getVec2(*shadow, "offset", offset, at);
        _json.getInt(*shadow, "blur", blur, at, 0, 64);
        text->enableShadow(sc, Size(offset.x, offset.y), blur);
    }
    int align = 0;
    // The index of the word is cast directly to the enum, so the order of the words must follow
    // the order of its enumerators. The same goes for "vAlign" below.
    if (_json.getChoice(v, "hAlign", {"left", "center", "right"}, align, where))
        text->setTextHorizontalAlignment(static_cast<TextHAlignment>(align));
    if (_json.getChoice(v, "vAlign", {"top", "center", "bottom"}, align, where))
        text->setTextVerticalAlignment(static_cast<TextVAlignment>(align));
    Size area;
    // Remembered because fitting a text to its area makes no sense without one. Without "size" the
    // text area is left as it was created.
    const bool hasArea = _json.getSize(v, "size", area, where);
    if (hasArea) text->setTextAreaSize(area);
    float floor = 0;
    if (_json.getFloat(v, "minFontSize", floor, where)) {
        if (!hasArea)
            _json.warn(where, "\"minFontSize\" fits the text into its \"size\", and there is none; ignored");
        else if (floor < 1 || floor > text->getFontSize())
            _json.warn(where, "\"minFontSize\" should be from 1 to the font size; ignored");
        else
            text->setFitToArea(floor);
    }
}

// Reads the three pictures first, then the slicing options, the title and last the size. A state
// without a picture passes "" to loadTextures, which leaves that state on the normal picture.
void NodeBuilder::applyButton(Button* button, const Value& v, const std::string& where) {
    std::string paths[3];
    const char* keys[3] = {"normal", "pressed", "disabled"};
    for (int i = 0; i < 3; ++i) {
        _json.getString(v, keys[i], paths[i], where);
        checkTexture(paths[i], where);
    }
    bool flag = false;
    if (_json.getBool(v, "scale9", flag, where)) button->setScale9Enabled(flag);
    Rect insets;
    if (_json.getRect(v, "capInsets", insets, where)) button->setCapInsets(insets);
    button->loadTextures(paths[0], paths[1], paths[2]);
    if (_json.getBool(v, "highlight", flag, where)) button->setPressedHighlightEnabled(flag);
    if (const Value* title = _json.getObject(v, "title", where)) {
        const std::string at = where + " title";
        _json.checkMembers(*title, {"text", "font", "fontSize", "color"}, at);
        std::string s;
        if (_json.getString(*title, "font", s, at)) button->setTitleFontName(s);
        float size = 0;
        if (_json.getFloat(*title, "fontSize", size, at) && size > 0 && size <= 512)
            button->setTitleFontSize(size);
        Color3B color;
        if (_json.getColor3(*title, "color", color, at)) button->setTitleColor(color);
        // The text is set after its font, size and colour, so the title is given its look before
        // its words.
        if (_json.getString(*title, "text", s, at)) button->setTitleText(s);
    }
    Size size;
    if (_json.getSize(v, "size", size, where)) {
        // Has to be switched off for the given size to hold; otherwise the button would go by the
        // size of its normal picture. A button without "size" keeps that behaviour.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(size);
    }
}

// Applies the members that belong to one kind. `kind` must be the one that make was called with
// for this node, since the casts below are unchecked.
void NodeBuilder::applyKind(Node* node, Kind kind, const Value& v, const std::string& where) {
    // Buttons and texts take their size after their pictures and text.
    if (kind == kButton) return applyButton(static_cast<Button*>(node), v, where);
    if (kind == kText) return applyText(static_cast<Text*>(node), v, where);
    std::string texture;
    Size size;
    // Read up front because images need to know about it, but applied after the switch, so that a
    // size from the file has the last word over one set by loading a picture.
    bool hasSize = _json.getSize(v, "size", size, where);
    bool flag = false;
    Rect insets;
    switch (kind) {
        case kPanel: {
            auto* panel = static_cast<Layout*>(node);
            applyBackground(panel, v, where);
            if (_json.getBool(v, "clip", flag, where)) panel->setClippingEnabled(flag);
            break;
        }
        case kImage: {
            auto* image = static_cast<ImageView*>(node);
            if (_json.getBool(v, "scale9", flag, where)) image->setScale9Enabled(flag);
            if (_json.getRect(v, "capInsets", insets, where)) image->setCapInsets(insets);
            if (_json.getString(v, "texture", texture, where)) {
                checkTexture(texture, where);
                image->loadTexture(texture);
            }
            // A given size makes the picture stretch, or slice with scale-9 on, to fill it.
            // Without one the image goes on following the size of its picture.
            if (hasSize) image->ignoreContentAdaptWithSize(false);
            break;
        }
        case kSprite: {
            auto* sprite = static_cast<Sprite*>(node);
            // An absent or empty path leaves the sprite as it was created, without a call to
            // setTexture.
            if (_json.getString(v, "texture", texture, where) && !texture.empty()) {
                checkTexture(texture, where);
                sprite->setTexture(texture);
            }
            if (_json.getBool(v, "flipX", flag, where)) sprite->setFlippedX(flag);
            if (_json.getBool(v, "flipY", flag, where)) sprite->setFlippedY(flag);
            break;
        }
        case kScale9Sprite: {
            auto* slices = static_cast<Scale9Sprite*>(node);
            if (_json.getString(v, "texture", texture, where) && !texture.empty()) {
                checkTexture(texture, where);
                slices->setTexture(texture);
            }
            if (_json.getRect(v, "capInsets", insets, where)) slices->setCapInsets(insets);
            break;
        }
        case kListView: {
            auto* list = static_cast<ListView*>(node);
            int choice = 0;
            // The index is not used. The call is there for its check: "vertical" is the one
            // accepted word, and another value is reported.
            _json.getChoice(v, "direction", {"vertical"}, choice, where);
            float margin = 0;
            if (_json.getFloat(v, "itemsMargin", margin, where)) list->setItemsMargin(margin);
            // `choice` is used only if this call succeeds, so nothing left from "direction" can
            // reach the cast. The words must stay in the order of ListView::Gravity.
            if (_json.getChoice(v, "gravity", {"left", "center", "right"}, choice, where))
                list->setGravity(static_cast<ListView::Gravity>(choice));
            if (_json.getBool(v, "clip", flag, where)) list->setClippingEnabled(flag);
            applyBackground(list, v, where);
            break;
        }
        default:
            break;
    }
    if (hasSize) node->setContentSize(size);
}

// Builds the children in file order and attaches each one fully built. An entry that cannot be
// used is skipped without affecting its siblings.
void NodeBuilder::addChildren(Node* node, Kind kind, const Value& v, const std::string& where, int depth) {
    const Value* children = _json.getArray(v, "children", where);
    if (!children) return;
    // The root has depth 0, so the deepest nodes built have depth MAX_DEPTH - 1. With a limit of
    // 3, the root, its children and its grandchildren are made and anything below is dropped. This
    // also bounds the recursion of build, and of describe on a loaded tree.
    if (depth + 1 >= LayoutReader::MAX_DEPTH) {
        _json.error(where, "nested deeper than " + std::to_string(LayoutReader::MAX_DEPTH) +
                               " levels; the children are left out");
        return;
    }
    auto* list = kind == kListView ? static_cast<ListView*>(node) : nullptr;
    for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
        const Value& c = (*children)[i];
        std::string childName;
        // The type checks come first because rapidjson's HasMember needs an object and operator[]
        // needs an existing member. The name is peeked at without a warning; build reads it again
        // and reports a wrong type.
        if (c.IsObject() && c.HasMember("name") && c["name"].IsString()) childName = c["name"].GetString();
        // A nameless child is called by its position: the third one under the root becomes
        // "(root)/#2".
        const std::string at = where + "/" + (childName.empty() ? "#" + std::to_string(i) : childName);
        if (!c.IsObject()) {
            _json.warn(at, "a child should be an object; left out");
            continue;
        }
        Node* child = build(c, at, depth + 1);
        if (list) {
            // Widgets become items that the list lays out. Another node cannot be an item, so it
            // falls through to addChild and is attached to the list itself.
            if (auto* item = dynamic_cast<Widget*>(child)) {
                list->pushBackCustomItem(item);
                continue;
            }
            _json.warn(at, "a list item should be a widget; added as a plain child of the list");
        }
        // The child's z was already set by applyCommon during its build, so it is passed on here
        // to make sure that addChild keeps it.
        node->addChild(child, child->getLocalZOrder());
    }
}

// --- timeline --------------------------------------------------------------------------------

class TimelineBuilder {
  public:
    // Both references are kept, not copied, so the builder must not outlive either object.
    TimelineBuilder(LayoutJson& json, TimelineData& data) : _json(json), _data(data) {}
    void read(const Value& doc);

  private:
    void readAnimations(const Value& list);
    void readTrack(const Value& t, const std::string& where);
    bool readValue(const Value& v, TimelineData::Property p, TimelineData::Value& out,
                   const std::string& where);
    LayoutJson& _json;
    TimelineData& _data;
};

// The two lists are read independently: a file may have named animations, tracks, both or neither,
// and an absent list leaves its part of the data empty.
void TimelineBuilder::read(const Value& doc) {
    if (const Value* list = _json.getArray(doc, "animations", "animations")) readAnimations(*list);
    const Value* tracks = _json.getArray(doc, "timeline", "timeline");
    if (!tracks) return;
    for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i)
        readTrack((*tracks)[i], "timeline[" + std::to_string(i) + "]");
}

// Collects the named frame ranges. A range may be a single frame, with "from" equal to "to"; one
// that runs backwards, such as 10 to 5, is left out.
void TimelineBuilder::readAnimations(const Value& list) {
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const Value& a = list[i];
        const std::string where = "animations[" + std::to_string(i) + "]";
        if (!a.IsObject()) {
            _json.warn(where, "should be an object; left out");
            continue;
        }
        _json.checkMembers(a, {"name", "from", "to"}, where);
        TimelineData::Animation anim;
        bool ok = _json.getString(a, "name", anim.name, where) && !anim.name.empty();
        // The getter stands before `&& ok` so that it runs even after an earlier failure; one load
        // then reports all the faulty members of the entry.
        ok = _json.getInt(a, "from", anim.from, where, 0, 1000000) && ok;
        ok = _json.getInt(a, "to", anim.to, where, 0, 1000000) && ok;
        if (!ok || anim.to < anim.from) {
            _json.warn(where, "needs a \"name\" and whole \"from\" <= \"to\" frames; left out");
            continue;
        }
        // Names must be unique for lookups by name, so a later duplicate is dropped and the first
        // range stays.
        if (_data.findAnimation(anim.name)) {
            _json.warn(where, "animation \"" + anim.name + "\" appears twice; the first one counts");
            continue;
        }
        _data.animations.push_back(anim);
    }
}

// Stores a key's value in the alternative that fits the property: a Vec2 for position and scale, a
// float for rotation and opacity, a bool, a Color3B or a string. Code that reads the tracks can
// rely on that pairing. False means that the key must be left out, with the reason already logged.
bool TimelineBuilder::readValue(const Value& v, TimelineData::Property p, TimelineData::Value& out,
                                const std::string& where) {
    using P = TimelineData::Property;
    Vec2 vec;
    float f = 0;
    Color3B color;
    switch (p) {
        case P::Position:
            if (!_json.asVec2(v, vec, where, "\"value\"")) return false;
            out = vec;
            return true;
        case P::Scale:
            if (!_json.asScale(v, vec, where, "\"value\"")) return false;
            out = vec;
            return true;
        case P::Rotation:
            if (!_json.asFloat(v, f, where, "\"value\"")) return false;
            out = f;
            return true;
        case P::Opacity:
            // IsInt also refuses a number written with a decimal point, so 128 is accepted and
            // 128.0 is not.
            if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) {
                _json.warn(where, "\"value\" should be a whole number 0..255; key left out");
                return false;
            }
            // Held as a float like a rotation, still on the 0..255 scale.
            out = static_cast<float>(v.GetInt());
            return true;
        case P::Visible:
            if (!v.IsBool()) {
                _json.warn(where, "\"value\" should be true or false; key left out");
                return false;
            }
            out = v.GetBool();
            return true;
        case P::Color:
            if (!_json.asColor3(v, color, where, "\"value\"")) return false;
            out = color;
            return true;
        case P::Texture:
            if (!v.IsString()) {
                _json.warn(where, "\"value\" should be a picture path; key left out");
                return false;
            }
            out = std::string(v.GetString(), v.GetStringLength());
            // A missing picture is reported but the key is kept, because dropping it would change
            // which picture shows from that frame on.
            if (!TextureCache::getInstance()->isImageAvailable(std::get<std::string>(out)))
                _json.error(where, "texture \"" + std::get<std::string>(out) +
                                       "\" not found (the placeholder shows)");
            return true;
    }
    return false;
}

// Reads one track and adds it to the data only if its property is known and at least one key is
// usable. Faulty keys are dropped one by one.
void TimelineBuilder::readTrack(const Value& t, const std::string& where) {
    if (!t.IsObject()) {
        _json.warn(where, "a track should be an object; left out");
        return;
    }
    _json.checkMembers(t, {"target", "property", "keys"}, where);
    TimelineData::Track track;
    _json.getString(t, "target", track.target, where);
    int property = 0;
    if (!_json.getChoice(t, "property",
                         {"position", "scale", "rotation", "opacity", "visible", "color", "texture"},
                         property, where)) {
        _json.warn(where, "a track needs a known \"property\"; left out");
        return;
    }
    // The words above must stand in the order of TimelineData::Property. readValue picks the type
    // of the value by this property, so it has to be settled before the keys are read.
    track.property = static_cast<TimelineData::Property>(property);
    const Value* keys = _json.getArray(t, "keys", where);
    // With no "keys" array the loop does not run, and the track is turned away below for having no
    // key.
    for (rapidjson::SizeType i = 0; keys && i < keys->Size(); ++i) {
        const Value& k = (*keys)[i];
        const std::string at = where + " keys[" + std::to_string(i) + "]";
        if (!k.IsObject()) {
            _json.warn(at, "a key should be an object; left out");
            continue;
        }
        _json.checkMembers(k, {"frame", "value", "ease"}, at);
        TimelineData::Key key;
        const Value* value = LayoutJson::member(k, "value");
        if (!_json.getInt(k, "frame", key.frame, at, 0, 1000000) || !value) {
            _json.warn(at, "a key needs a whole \"frame\" and a \"value\"; left out");
            continue;
        }
        if (!readValue(*value, track.property, key.value, at)) continue;
        int ease = 0;
        // Without a known "ease" the key keeps the default of TimelineData::Key. The words follow
        // the order of TimelineData::Ease.
        if (_json.getChoice(k, "ease", {"linear", "hold", "in", "out", "inOut"}, ease, at))
            key.ease = static_cast<TimelineData::Ease>(ease);
        track.keys.push_back(std::move(key));
    }
    if (track.keys.empty()) {
        _json.warn(where, "a track needs at least one key; left out");
        return;
    }
    // Keys may stand in the file in whatever order; those stored are in ascending frame order. The
    // sort is stable, so keys on the same frame keep their file order: frames 30, 0, 30 become 0,
    // then the first 30, then the second.
    std::stable_sort(
        track.keys.begin(), track.keys.end(),
        [](const TimelineData::Key& a, const TimelineData::Key& b) { return a.frame < b.frame; });
    _data.tracks.push_back(std::move(track));
}

// --- description -----------------------------------------------------------------------------

std::string kindName(const Node* node) {
    // A loaded node answers with the kind from its file. The casts below serve nodes made in code
    // and go from derived to base: a ListView is also a Layout and a Widget, so testing the base
    // first would hide it.
    if (const LayoutNodeInfo* info = LayoutNodeInfo::of(node)) return info->getKind();
    if (dynamic_cast<const ListView*>(node)) return "listview";
    if (dynamic_cast<const Layout*>(node)) return "panel";
    if (dynamic_cast<const Button*>(node)) return "button";
    if (dynamic_cast<const Text*>(node)) return "text";
    if (dynamic_cast<const ImageView*>(node)) return "image";
    if (dynamic_cast<const Widget*>(node)) return "widget";
    if (dynamic_cast<const Sprite*>(node)) return "sprite";
    if (dynamic_cast<const Scale9Sprite*>(node)) return "scale9sprite";
    return "node";
}

// Prints without trailing zeros, so 100 gives "100" and 0.5 gives "0.5". %g keeps six significant
// digits, so longer values are rounded, and the result fits the buffer easily.
std::string number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

// Writes one line per node, indented by two spaces per level, then its subtree. Unremarkable
// values are omitted to keep the dump short. A button one level down might read "  ok [button]
// 120x40 at (60, 20) z=2 touch ui/ok.png".
void describe(const Node* node, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ')
        << (node->getName().empty() ? "(unnamed)" : node->getName()) << " [" << kindName(node) << "] "
        << number(node->getContentSize().width) << "x" << number(node->getContentSize().height) << " at ("
        << number(node->getPositionX()) << ", " << number(node->getPositionY()) << ")";
    if (!node->isVisible()) out << " hidden";
    if (node->getLocalZOrder() != 0) out << " z=" << node->getLocalZOrder();
    if (node->getOpacity() != 255) out << " opacity=" << static_cast<int>(node->getOpacity());
    if (const auto* w = dynamic_cast<const Widget*>(node)) {
        if (w->isTouchEnabled()) out << (w->isSwallowTouches() ? " touch" : " touch(no swallow)");
        if (!w->isEnabled()) out << " disabled";
        if (w->isClippingEnabled()) out << " clip";
        if (!w->getCustomProperty().empty()) out << " custom=" << w->getCustomProperty();
    }
    if (const auto* text = dynamic_cast<const Text*>(node)) out << " \"" << text->getString() << "\"";
    if (const auto* image = dynamic_cast<const ImageView*>(node)) out << " " << image->getTexturePath();
    if (const auto* button = dynamic_cast<const Button*>(node)) {
        out << " " << button->getNormalTexturePath();
        if (button->isPressedHighlightEnabled()) out << " highlight";
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(node); sprite && sprite->getTexture())
        out << " " << sprite->getTexture()->getName();
    out << "\n";
    // The inner container is left out and the items stand directly under the list, as they do in a
    // layout file. Children attached to the list itself, such as items that were not widgets,
    // follow after them.
    if (const auto* list = dynamic_cast<const ListView*>(node)) {
        for (const Widget* item : list->getItems()) describe(item, depth + 1, out);
        for (const Node* child : node->getChildren())
            if (child != list->getInnerContainer()) describe(child, depth + 1, out);
        return;
    }
    for (const Node* child : node->getChildren()) describe(child, depth + 1, out);
}

}  // namespace

// Maps a requested name to the file that is read: "a/b.csb" and "a/b" both give "a/b.layout.json",
// and a name that already ends so is returned unchanged. Since the result maps to itself, applying
// it twice does no harm.
std::string LayoutReader::layoutPathFor(const std::string& csbPath) {
    static const std::string kCsb = ".csb";
    static const std::string kJson = ".layout.json";
    auto endsWith = [&](const std::string& suffix) {
        // The length is compared first because the subtraction below is unsigned and would wrap
        // around for a name shorter than the suffix.
        return csbPath.size() >= suffix.size() &&
               csbPath.compare(csbPath.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith(kJson)) return csbPath;
    if (endsWith(kCsb)) return csbPath.substr(0, csbPath.size() - kCsb.size()) + kJson;
    return csbPath + kJson;
}

namespace {

// Expects a document whose top value is an object, as parseDocument ensures. The LayoutJson is new
// for each call, so warnings are logged again at each build, even when the document came from the
// cache. Returns null only when there is no usable "root".
Node* buildTree(const rapidjson::Document& doc, const std::string& fileName) {
    LayoutJson json(fileName);
    json.checkMembers(doc, {"version", "root", "animations", "timeline"}, "(file)");
    int version = 1;
    // An absent version passes silently as 1. Another number is a warning, not a refusal, and the
    // file is read all the same.
    if (json.getInt(doc, "version", version, "(file)") && version != 1)
        json.warn("(file)", "format version " + std::to_string(version) + " is not 1; reading it as 1");
    const Value* root = LayoutJson::member(doc, "root");
    if (!root || !root->IsObject()) {
        log("ui", fileName + ": error: no \"root\" object");
        return nullptr;
    }
    NodeBuilder builder(json);
    return builder.build(*root, "(root)", 0);
}

// Never returns null: a null document gives a timeline without tracks or animations that still
// carries the file name.
std::shared_ptr<const TimelineData> buildTimeline(const rapidjson::Document* doc,
                                                  const std::string& fileName) {
    auto data = std::make_shared<TimelineData>();
    data->layoutFile = fileName;
    if (!doc) return data;
    LayoutJson json(fileName);
    TimelineBuilder(json, *data).read(*doc);
    return data;
}

}  // namespace

// Returns null when the file cannot be used or has no root. The local pointer keeps the parsed
// document alive during the build. Each call builds a new tree; only the parsing is shared.
Node* LayoutReader::createNode(const std::string& csbPath) {
    const std::string path = layoutPathFor(csbPath);
    std::shared_ptr<const rapidjson::Document> doc = layoutDocument(path);
    return doc ? buildTree(*doc, path) : nullptr;
}

Node* LayoutReader::createNodeOrEmpty(const std::string& csbPath) {
    if (Node* root = createNode(csbPath)) return root;
    Node* empty = Node::create();
    empty->addComponent(LayoutNodeInfo::create(layoutPathFor(csbPath), "node", ""));
    return empty;
}

// Parses the text on each call. `fileName` is not resolved or opened; it goes as given into
// messages and into the infos of the nodes.
Node* LayoutReader::createNodeFromText(const std::string& text, const std::string& fileName) {
    rapidjson::Document doc;
    return parseLogged(doc, text, fileName) ? buildTree(doc, fileName) : nullptr;
}

std::shared_ptr<const TimelineData> LayoutReader::parseTimeline(const std::string& text,
                                                                const std::string& fileName) {
    rapidjson::Document doc;
    // Text that cannot be parsed gives an empty timeline, not null, after the reason has been
    // logged.
    return buildTimeline(parseLogged(doc, text, fileName) ? &doc : nullptr, fileName);
}

ActionTimeline* LayoutReader::createTimeline(const std::string& csbPath) {
    const std::string path = layoutPathFor(csbPath);
    std::shared_ptr<const rapidjson::Document> doc = layoutDocument(path);
    // doc may be null here, in which case the action gets an empty timeline. The data is newly
    // built for each call, while the parsed document comes from the cache.
    return ActionTimeline::create(buildTimeline(doc.get(), path));
}

void LayoutReader::dropCache() {
    // Later requests read the files again, including those that had failed. Documents still in use
    // stay valid, because their users hold a share of them.
    layoutFiles().clear();
}

std::string LayoutReader::describeTree(const Node* root) {
    std::ostringstream out;
    // A null root gives an empty text.
    if (root) describe(root, 0, out);
    return out.str();
}

}  // namespace engine::ui
