#pragma once
// The shop and the gold-selling dialogs, as the battle dialogs and the end-of-run screens open
// them: the pause dialog, the revival screen and the result screen push the shop scene; the
// top-speed offer opens the gold dialog; the revival screen opens the gold-shortage dialog.

class BaseDialog;
class BaseLayout;

namespace shoplinks {

// Pushes a new shop scene on the engine's scene stack.
void pushShopScene();
// Opens the gold dialog from a dialog, on the same layout, needing that much gold.
void showGoldDialog(BaseDialog* opener, int needGold);
// Opens the gold-shortage dialog (20 free gold for a rewarded ad) over the layout.
void showGoldLackAddDialog(BaseLayout* layout);

}  // namespace shoplinks
