/*
 * Shows or hides the cover by switching its whole object on or off.
 */
#include "ui/toast/loading_cover.h"

#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<LoadingCover> kLoadingCover("LoadingCover", {});

} // namespace

void LoadingCover::SetLoadingCoverShown(bool shown) {
	gameObject().setActive(shown);
}
