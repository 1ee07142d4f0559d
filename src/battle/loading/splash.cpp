/*
 * Keeps the splash up in a routine, so start returns at once and the scene change follows when the
 * wait ends.
 */
#include "battle/loading/splash.h"

#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

namespace {

constexpr float kSplashRealSeconds = 1.0f;
// Reordering the build's scenes changes what this opens.
constexpr int kLoadingSceneBuildIndex = 1;

} // namespace

void Splash::start() {
	startRoutine(waitAndLoad());
}

platform::Routine Splash::waitAndLoad() {
	co_await platform::WaitRealSeconds{kSplashRealSeconds};
	world().scenes().loadScene(kLoadingSceneBuildIndex);
}

namespace {

const platform::RegisterKind<Splash> kSplash("Splash", {});

} // namespace
