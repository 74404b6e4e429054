#include "game/bridge/HostActivity.h"

#include "engine/host/HostActivity.h"
#include "game/bridge/HostCall.h"

bool HostActivity::gotoGooglePlayAppDetail() {
    return HostCall::callBool(engine::kHostActivityClassPath, "gotoGooglePlayAppDetail", "()Z", {});
}
