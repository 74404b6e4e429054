/*
 * Asks the host activity through a boolean call without arguments, hence the empty list.
 */
#include "game/bridge/HostActivity.h"

#include "engine/host/HostActivity.h"
#include "game/bridge/HostCall.h"

bool HostActivity::gotoGooglePlayAppDetail() {
    return HostCall::callBool(engine::HOST_ACTIVITY_CLASS_PATH, "gotoGooglePlayAppDetail", "()Z", {});
}
