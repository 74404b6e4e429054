/*
 * Looks a dialog up in its layout's list of open dialogs and hides it only when found, so a second
 * close does nothing.
 */
#include "game/framework/DialogClose.h"

#include <algorithm>

#include "game/framework/BaseDialog.h"
#include "game/framework/BaseLayout.h"

namespace dialogs {

bool isOpen(const BaseDialog* dialog) {
    // No layout counts as closed.
    if (dialog == nullptr || dialog->getBaseLayout() == nullptr) return false;
    const auto& open = dialog->getBaseLayout()->getDialogs();
    return std::find(open.begin(), open.end(), dialog) != open.end();
}

void close(BaseDialog* dialog) {
    if (isOpen(dialog)) dialog->getBaseLayout()->hideDialog(dialog);
}

}  // namespace dialogs
