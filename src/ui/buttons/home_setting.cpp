/*
 * Handles two menu buttons whose methods are registered by name so that content can bind clicks to
 * them. One plays a sound and opens the settings page; the other builds a store link from the
 * package id and hands it to the platform's opener.
 */
#include "ui/buttons/home_setting.h"

#include "core/sound/audio_manager.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/services/browser.h"
#include "platform/services/service_slot.h"
#include "ui/pages/ui_manager.h"

namespace {

using platform::field;

// The quoted names here and below are what content refers to, so changing one breaks the scenes
// that use it.
const platform::RegisterKind<HomeSetting> kHomeSetting("HomeSetting", {});
const platform::RegisterCalls<HomeSetting>
	kHomeSettingCalls("HomeSetting", {platform::call("SettingClick", &HomeSetting::SettingClick)});
const platform::RegisterKind<UpdateGames> kUpdateGames("UpdateGames",
													   {
														   field("androidPackage", &UpdateGames::androidPackage),
														   field("iosAppID", &UpdateGames::iosAppID),
													   });
const platform::RegisterCalls<UpdateGames>
	kUpdateGamesCalls("UpdateGames", {platform::call("OnPressMoreGameButton", &UpdateGames::OnPressMoreGameButton)});

constexpr std::string_view kSettingPage = "SettingPage";
constexpr std::string_view kStoreDetails = "market://details?id=";

} // namespace

void HomeSetting::SettingClick() {
	Morvid::AudioManager::Instance()->Shot("button");
	Morvid::UIManager::Instance()->ShowPage(std::string(kSettingPage));
}

void UpdateGames::OnPressMoreGameButton() {
	// The opener refuses anything that is not a well-formed store link, so a bad id opens nothing.
	platform::service<platform::UrlOpener>(world()).open(std::string(kStoreDetails) + androidPackage);
}
