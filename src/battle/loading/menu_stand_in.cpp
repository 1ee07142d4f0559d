/*
 * Hands itself to the data hub on start and turns the game flow's show or end request into a call
 * on the overlay.
 */
#include "battle/loading/menu_stand_in.h"

#include "battle/loading/loading.h"
#include "core/data/data_loader.h"
#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<MenuStandIn> kMenuStandIn("MenuStandIn",
													   {platform::field("loadingScreen", &MenuStandIn::loadingScreen)});

} // namespace

void MenuStandIn::start() {
	DataLoader::SetGui(*this);
}

// Within this class the name means the method, hence the leading :: on the type.
void MenuStandIn::Loading(bool show) {
	::Loading* overlay = loadingScreen.get();
	if (overlay == nullptr) {
		return;
	}
	if (show) {
		overlay->StartLoading();
	} else {
		overlay->EndLoading();
	}
}
