#pragma once
// The host activity, the app's main class: our engine shell fixes its class path, and with it
// the exported names of the entry points it declares, such as
// Java_com_zaf_ball_AppActivity_nativeRestoreBattleStatus.

namespace engine {

inline constexpr const char* HOST_ACTIVITY_CLASS_PATH = "com/zaf/ball/AppActivity";

}  // namespace engine
