#pragma once
// Loads the screens made in our layout format. Code names a layout by its editor name
// ("battle/battle.csb"); the reader loads the JSON file beside it ("battle/battle.layout.json"),
// resolved through FileUtils' search paths. Every call makes a fresh tree.
//
//     Node* root = ui::LayoutReader::createNodeOrEmpty("battle/battle.csb");  // autoreleased
//     auto* panel = ui::findChild<ui::Layout>(root, "Panel_content");   // see WidgetLookup.h
//     auto* timeline = ui::LayoutReader::createTimeline("shop/ball_item.csb");
//     row->runAction(timeline);
//     timeline->play("cost1", false);                                     // see ActionTimeline.h
//
// ==== The layout format (X.layout.json) ======================================================
// (tests/fixtures/ui/layouts/all_kinds.layout.json uses every member below.)
//
// {
//   "version": 1,
//   "root": { ...node... },
//   "animations": [ { "name": "gold", "from": 0, "to": 40 } ],          (optional)
//   "timeline":   [ { ...track... } ]                                   (optional)
// }
//
// A node is an object; every member is optional. Common members:
//   "kind"       "node" (default), "panel", "image", "sprite", "scale9sprite", "button", "text",
//                "listview", "widget"
//   "name"       string; the code finds widgets by name among a parent's direct children
//   "tag"        int
//   "position"   [x, y]: where the anchor sits, from the parent's lower-left corner (y up)
//   "anchor"     [ax, ay]; default (0, 0) for node, panel, listview, widget; (0.5, 0.5) for image,
//                sprite, scale9sprite, button, text
//   "size"       [w, h]: the content size. For image, button and text a size FIXES the size (the
//                picture is stretched, the text wraps inside it); without one they take the
//                picture's or the text's size. A sprite takes its picture's size unless given one.
//   "scale"      number, or [sx, sy]
//   "rotation"   degrees, positive turns clockwise
//   "z"          int local z-order (draw order among siblings; equal z keep file order)
//   "visible"    bool (default true)
//   "color"      [r, g, b] 0..255: the node's tint
//   "opacity"    0..255 (default 255)
//   "cascadeOpacity", "cascadeColor"   bool (default true: a parent's fade reaches its children)
//   "touch"      bool: takes touches (default: on for button and listview, off otherwise)
//   "swallow"    bool: a claimed touch stops there (default true)
//   "enabled"    bool (default true); a disabled widget takes no touch
//   "custom"     string: the editor's per-node user data, read back with getCustomProperty()
//   "children"   [ node, ... ] drawn in order (then by "z")
// Widgets only (panel, image, button, text, listview, widget): "touch", "swallow", "enabled"
// and "custom" (a plain node or sprite keeps "custom" too, through ui::getCustomProperty()).
//
// Per kind:
//   panel       "background": { "color": [r, g, b], "opacity": 0..255 }  solid background colour
//               "clip": bool  rectangular clipping of the children (drawing and touches)
//   image       "texture": "battle/res/x.png"; "scale9": bool; "capInsets": [x, y, w, h] (pixels,
//               from the picture's top-left; omitted: the picture's own)
//   sprite      "texture"; "flipX", "flipY": bool
//   scale9sprite "texture"; "capInsets"
//   button      "normal", "pressed", "disabled": picture paths ("pressed"/"disabled" default to
//               the normal one); "scale9", "capInsets"; "highlight": bool (the pressed-state
//               highlight picture, see Button.h; default false);
//               "title": { "text", "font", "fontSize", "color": [r, g, b] }
//   text        "text"; "font" (default "lang/tivok_01.ttf"); "fontSize" (default 24);
//               "textColor": [r, g, b] or [r, g, b, a]; "bold": bool;
//               "outline": { "color": [r, g, b(, a)], "width": int };
//               "shadow": { "color": [...], "offset": [dx, dy], "blur": int };
//               "hAlign": "left" | "center" | "right"; "vAlign": "top" | "center" | "bottom";
//               "minFontSize": number, with a "size": the text is fitted into that box, drawn
//               at the largest font size from "fontSize" down to this floor at which it fits
//               (wrapped at the box's width, no word broken; see Text::setFitToArea). For
//               translated texts in fixed boxes.
//   listview    "direction": "vertical" (the only one); "itemsMargin": number;
//               "gravity": "left" | "center" | "right" (default "center"); "clip": bool (default
//               true); "background" as for a panel. Its children become its items, top first.
//
// Animations are frame ranges (inclusive, 60 frames per second) of the one timeline. A track:
//   { "target": "Panel_1/Text_cost", "property": "opacity",
//     "keys": [ { "frame": 0, "value": 0 }, { "frame": 10, "value": 255, "ease": "out" } ] }
//   "target"    a name path below the node the timeline runs on: the LAST name is the node, the
//               names before it its nearest ancestors ("Panel_1/Text_cost" is the "Text_cost"
//               whose parent is "Panel_1"); the first match in depth-first order wins. "" is the
//               node the timeline runs on itself. Run the timeline on the loaded root or on any
//               ancestor of it; paths work the same.
//   "property"  "position" [x, y] | "scale" number or [sx, sy] | "rotation" number |
//               "opacity" 0..255 | "visible" bool | "color" [r, g, b] | "texture" path
//   "ease"      of the segment from this key to the next: "linear" (default), "hold" (jump at
//               the next key), "in", "out", "inOut" (quadratic). "visible" and "texture" always hold.
// A track takes part in an animation only when one of its keys lies inside the range.
//
// Bad files have defined outcomes, each logged (tag "ui") with the file name:
//   missing, too large, not JSON, or no "root" object   -> createNode answers null;
//                                                          createTimeline an empty timeline
//   a member of the wrong type or out of range          -> warning, the member is ignored
//   an unknown "kind"                                    -> warning, a plain node is made
//   a missing picture                                    -> error, the renderer's placeholder shows
//   nesting deeper than MAX_DEPTH                        -> error, the deeper nodes are left out
//   an animation or track that does not make sense     -> warning, it is left out

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/ActionTimeline.h"

namespace engine::ui {

class LayoutReader {
  public:
    static constexpr size_t MAX_FILE_BYTES = 2u * 1024u * 1024u;
    static constexpr int MAX_DEPTH = 64;

    // The layout tree of "X.csb" (autoreleased), or null with a logged error.
    static Node* createNode(const std::string& csbPath);
    // The same, but never null: when the file cannot be loaded, an empty node that remembers the
    // file, so every later lookup in it logs "<file>: no widget ..." and gives a placeholder.
    static Node* createNodeOrEmpty(const std::string& csbPath);
    // The timeline of "X.csb" (autoreleased, never null; empty when the file has none or is bad).
    static ActionTimeline* createTimeline(const std::string& csbPath);

    // The same from text; `fileName` names the layout in messages and in the nodes' info.
    static Node* createNodeFromText(const std::string& text, const std::string& fileName);
    static std::shared_ptr<const TimelineData> parseTimeline(const std::string& text,
                                                             const std::string& fileName);

    // "battle/battle.csb" -> "battle/battle.layout.json" (a name without ".csb" gets the suffix added;
    // one that already ends in ".layout.json" stays).
    static std::string layoutPathFor(const std::string& csbPath);

    // One line per node, indented by depth: name, kind, size, position, and flags that differ
    // from the defaults. For checking a layout by eye and in tests.
    static std::string describeTree(const Node* root);
};

}  // namespace engine::ui
