#pragma once
// The table of images: each recipe names a resource path, its pixel size, what it is for,
// its nine-slice insets where it is meant to be stretched, and the code that draws it.
// Adding an image is adding one entry in one of the recipes/*.cpp files.

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

// Cap insets in pixels from each edge: the parts a nine-slice sprite never stretches.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any() const { return left || top || right || bottom; }
};

inline Insets uniform(int px) {
    return {px, px, px, px};
}

struct Recipe {
    std::string path;  // relative to the resource root
    int width = 0;
    int height = 0;
    std::string purpose;
    std::function<void(Canvas&)> draw;
    Insets nineSlice{};
};

class RecipeBook {
  public:
    void add(Recipe recipe) { recipes_.push_back(std::move(recipe)); }
    // The same picture under several paths (the game asks for some under two names).
    void addAt(const std::vector<std::string>& paths, const Recipe& recipe);
    // A paragraph or table for MANIFEST.md that the paths alone do not say.
    void note(std::string title, std::string markdown) {
        notes_.push_back({std::move(title), std::move(markdown)});
    }
    const std::vector<Recipe>& all() const { return recipes_; }
    const std::vector<std::pair<std::string, std::string>>& notes() const { return notes_; }

  private:
    std::vector<Recipe> recipes_;
    std::vector<std::pair<std::string, std::string>> notes_;
};

// One function per area fills the book (recipes/*.cpp).
void addBattleRecipes(RecipeBook& book);
void addCommonRecipes(RecipeBook& book);
void addLotteryRecipes(RecipeBook& book);
void addShopRecipes(RecipeBook& book);
void addScreenRecipes(RecipeBook& book);
void addLanguageRecipes(RecipeBook& book);
void addBallRecipes(RecipeBook& book);
void addEffectRecipes(RecipeBook& book);

RecipeBook allRecipes();

// MANIFEST.md: every path with its size, insets and purpose, in table order.
std::string manifestMarkdown(const RecipeBook& book);

}  // namespace artgen
