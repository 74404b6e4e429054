// The shop scene and the gold dialogs are not built yet: until they are, these do nothing, which
// leaves the player on the screen they were on with nothing bought or spent.

#include "game/battle_dialogs/ShopLinks.h"

namespace shoplinks {

void pushShopScene() {}

void showGoldDialog(BaseDialog*, int) {}

void showGoldLackAddDialog(BaseLayout*) {}

}  // namespace shoplinks
