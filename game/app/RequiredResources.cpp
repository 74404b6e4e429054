/*
 * Lists the needed files and filters that list through the engine's file lookup, without opening
 * or parsing any of them.
 */
#include "game/app/RequiredResources.h"

#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/GameApp.h"
#include "game/battle/BattleTopView.h"
#include "game/battle/BattleView.h"
#include "game/services/LanguageManager.h"

namespace requiredresources {

std::vector<std::string> names() {
    std::vector<std::string> files = {
        "config/BallsSetting.json",
        "config/giftSetting.json",
        "config/startLevelSetting.json",
        std::string("lang/") + LanguageManager::LANGUAGE_DEFAULT + "_text.json",
        "lang/tivok_01.ttf",
    };
    // Layouts are listed by the names the code loads; the reader turns each into the path that is
    // looked up.
    for (const char* layout :
         {"main/main.csb", "common/login_reward.csb", BattleView::LAYOUT_FILE, BattleTopView::LAYOUT_FILE})
        files.push_back(engine::ui::LayoutReader::layoutPathFor(layout));
    return files;
}

std::vector<std::string> missing() {
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    std::vector<std::string> absent;
    for (const std::string& name : names()) {
        // The search path may not have been added yet, so "lang/tivok_01.ttf" is tried as it
        // stands and then as "res/lang/tivok_01.ttf". It counts as absent only when both lookups
        // come back empty.
        if (files.fullPathForFilename(name).empty() &&
            files.fullPathForFilename(std::string(GameApp::RESOURCE_PATH) + "/" + name).empty())
            absent.push_back(name);
    }
    return absent;
}

}  // namespace requiredresources
