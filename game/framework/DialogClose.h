#pragma once
// Closing a dialog through its layout, once: a dialog already in its close animation (no longer
// on its layout's stack) is left to finish it.

class BaseDialog;

namespace dialogs {

// True while the dialog is on its layout's dialog stack.
bool isOpen(const BaseDialog* dialog);

// Hides the dialog through its layout when it is open.
void close(BaseDialog* dialog);

}  // namespace dialogs
