/*
 * Lists the picture folders this run can show and hands them to the texture cache to load ahead.
 * The list is built from the first level below each search path plus the language pictures, and
 * goes out sorted and without repeats. It reflects the search paths and the language at the moment
 * of the call.
 */
#include "desktop/PicturePreload.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "game/services/LanguageManager.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;

// The folders of the shop's pictures, wherever they are ("shop", "balls/shop", "res/shop").
const std::unordered_set<std::string> kShopFolders = {"shop"};

// The folder where the shop's ball list finds its frames, and the languages' folder, below a
// resource search path.
bool isLeftOut(const std::string& name) {
    return kShopFolders.count(name) != 0 || name == "res" || name == "lang";
}

}  // namespace

std::vector<std::string> preloadedPictureFolders() {
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string root = files.getResourceRoot();
    const LanguageManager* language = LanguageManager::getInstance();
    std::vector<std::string> languages = {language->getLanguage(), LanguageManager::LANGUAGE_DEFAULT};
    std::vector<std::string> folders;
    for (const std::string& searchPath : files.getSearchPaths()) {
        // A relative search path is taken below the resource root. One that does not exist sets
        // `ec` and gives no entries.
        const fs::path base =
            fs::path(searchPath).is_absolute() ? fs::path(searchPath) : fs::path(root) / searchPath;
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
            std::error_code entryError;
            if (!entry.is_directory(entryError) || isLeftOut(entry.path().filename().string())) continue;
            folders.push_back(entry.path().string());
        }
        for (const std::string& code : languages) {
            const fs::path pictures = base / "lang" / "res" / code;
            if (fs::is_directory(pictures, ec)) folders.push_back(pictures.string());
        }
    }
    std::sort(folders.begin(), folders.end());
    // The two languages are the same when the game runs in its default one, and search paths can
    // overlap, so a folder may be listed twice.
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

void startPicturePreload() {
    // The shop names go along too: isLeftOut() sees only the first level, so "balls" is listed
    // although it may hold "balls/shop".
    engine::TextureCache::getInstance()->startPreload(preloadedPictureFolders(), kShopFolders);
}

}  // namespace desktop
