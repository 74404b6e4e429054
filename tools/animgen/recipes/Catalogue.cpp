// The game's armature files in the order the player state loads them.

#include "Recipes.h"

namespace animgen {

// Calls one recipe per entry and returns the results in call order, which is the load order, so a
// new entry belongs where the game loads it, not where its name would sort. The caller's animation
// list goes to jiaqiu alone; the other armatures are fixed here.
std::vector<ArmatureFile> allArmatures(const std::vector<std::string>& startLevelAnimations) {
    const Tint red{255, 110, 110};
    const Tint blue{110, 180, 255};
    const Tint green{130, 255, 150};
    std::vector<ArmatureFile> files;
    // Takes the armature by value so that the recipe's temporary can be moved on into the list.
    auto add = [&](const char* folder, Armature armature) { files.push_back({folder, std::move(armature)}); };
    add("battle/anim", fuhuoAnniu());
    add("common/anim", feiJinbi());
    add("battle/anim", shouJinbi());
    add("common/res", jinbiTanchuangAnniu());
    add("common/res", gotIt());
    add("battle/anim", xiaoBaoxiang());
    add("battle/anim", baoxiangHezi());
    add("battle/anim", baoxiangJiangli());
    // One recipe serves both speeds: the two files differ in name, label part and tint.
    add("battle/anim", jiasu("jiasu_tsdh_2ji", "speed_2x", {255, 170, 70}));
    add("battle/anim", jiasu("jiasu_tsdh_3ji", "speed_3x", {255, 100, 90}));
    // At 30 frames a second, 36 frames loop in 1.2 seconds and the 45 of the play button in 1.5.
    add("common/anim", buttonGlow("hong_anniu_tx_01", 280, 110, red, 36));
    add("common/anim", buttonGlow("lan_anniu_tx_01", 280, 110, blue, 36));
    add("main/anim", buttonGlow("play_anniu_tx_01", 420, 180, green, 45));
    add("battle/anim", sanJiasuTishi());
    add("shop/anim", guanggao());
    add("shop/anim", jinbiKuang());
    add("shop/anim", yanchangxian());
    add("battle/anim", jiaqiu(startLevelAnimations));
    add("battle/anim", chuiziAll());
    add("battle/anim", chuiziHezi("chuizi_hezi_gx_01", 0, 1.2f, WARM_WHITE, true));
    add("battle/anim", chuiziHezi("chuizi_hezi_gx_02", 8, 1.8f, {255, 190, 110}, false));
    add("battle/anim", chuiziHezi("chuizi_hezi_gx_03", 6, 1.5f, WARM_WHITE, false));
    add("lottery/anim", zhuanpanXuanzhong());
    add("lottery/anim", zhuanpanDengguang());
    add("lottery/anim", zhuanpanBaoguang());
    add("battle/anim", houtui());
    add("battle/anim", gongnengAnniu());
    add("battle/anim", zhandouLiuguang());
    add("battle/anim", zhuanpanJiangli());
    add("lottery/anim", zhuanpanTishi());
    add("battle/anim", zhiyin());
    add("revival/anim", shuzhiFei());
    // False builds a looping 30-frame pulse, true a 27-frame highlight that plays once.
    add("revival/anim", choujiang("jiesuan_choujiang_tx_02", false));
    add("revival/anim", choujiang("jiesuan_choujiang_tx_01", true));
    return files;
}

}  // namespace animgen
