#include "Recipe.h"

#include <sstream>

namespace artgen {

void RecipeBook::addAt(const std::vector<std::string>& paths, const Recipe& recipe) {
    for (const std::string& path : paths) {
        Recipe copy = recipe;
        copy.path = path;
        add(std::move(copy));
    }
}

RecipeBook allRecipes() {
    RecipeBook book;
    addBattleRecipes(book);
    addCommonRecipes(book);
    addLotteryRecipes(book);
    addShopRecipes(book);
    addScreenRecipes(book);
    addLanguageRecipes(book);
    addBallRecipes(book);
    addEffectRecipes(book);
    return book;
}

std::string manifestMarkdown(const RecipeBook& book) {
    std::ostringstream out;
    out << "# Generated images\n\n"
        << "Written by `artgen --manifest` from the recipe table in tools/artgen/recipes/; do not edit by "
           "hand.\n"
        << "Every path is relative to the resource root (search path \"res\") and is an RGBA PNG of exactly "
           "the\n"
        << "size given. Nine-slice insets are left, top, right, bottom in pixels: the corners that a "
           "nine-slice\n"
        << "sprite or a scale-9 image view must keep unstretched. The palette is in "
           "tools/artgen/README.md.\n\n"
        << "| Path | Size | Nine-slice insets | Purpose |\n"
        << "| --- | --- | --- | --- |\n";
    for (const Recipe& r : book.all()) {
        out << "| `" << r.path << "` | " << r.width << "x" << r.height << " | ";
        if (r.nineSlice.any()) {
            out << r.nineSlice.left << "," << r.nineSlice.top << "," << r.nineSlice.right << ","
                << r.nineSlice.bottom;
        } else {
            out << "-";
        }
        out << " | " << r.purpose << " |\n";
    }
    for (const auto& [title, text] : book.notes()) out << "\n## " << title << "\n\n" << text << "\n";
    return out.str();
}

}  // namespace artgen
