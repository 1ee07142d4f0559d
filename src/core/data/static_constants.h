#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// The game's fixed numbers, file paths and preference keys.
struct StaticConstants {
	/// The save file: the persistent data folder + "/PlayerData.dat".
	static std::string PlayerSaveDataPath();

	// Economy. The products that use these are formed in 32-bit floats.
	static constexpr float InGameGoldConst = 1.0f;
	static constexpr float IdleGoldConst = 0.45f;
	static constexpr float InGameExpConst = 0.3f;
	static constexpr float OfflineGoldConst = 0.0075f;
	static constexpr std::int32_t MinOfflineMinutes = 30;
	static constexpr std::int32_t MaxOfflineMinutes = 480;
	static constexpr float DailyCoinMultiplier = 1.65f;
	static constexpr std::int32_t DailyCoinMultiplier2 = 100;
	/// Zombie power = health / 53; a kill's damage is power x 53.
	static constexpr std::int32_t ZombiePowerConst = 53;
	static constexpr std::int32_t BossZombieMultiplier = 2;
	static constexpr std::int32_t MultiplierDurationInSeconds = 21600;
	/// Boss kill counts at which the wanted list pays.
	static constexpr std::array<std::int32_t, 10> bossStages = {1, 3, 5, 10, 20, 30, 40, 60, 80, 100};
	/// Internet time and the reachability test; off, so the device clock is used.
	static constexpr bool NeedInternetConnection = false;

	// Preference keys.
	static constexpr std::string_view DailyRewardKey = "Daily";
	static constexpr std::string_view DailyMultiplierTime = "DailyMultiplierTime";
	static constexpr std::string_view MultiplierKey = "CurrentMultiplier";
	static constexpr std::string_view MoneyBoxKey = "MoneyBox";
	static constexpr std::string_view MusicMuted = "MusicMuted";
	static constexpr std::string_view SoundMuted = "SoundMuted";
	static constexpr std::string_view MusicVolume = "MusicVolume";
	static constexpr std::string_view SoundVolume = "SoundVolume";
	static constexpr std::string_view LastOnlineTime = "LastOnlineTime";
	static constexpr std::string_view TutorialCompleted = "GameplayTutorialComplete";
	static constexpr std::string_view AbilityTutorialCompleted = "AbilityTutorialComplete";
	static constexpr std::string_view UpgradeTutorialCompleted = "UpgradeTutorialComplete";
	static constexpr std::string_view GoToNextWorldPopUpShowed = "GoToNextWorldPopUpShowed";
	static constexpr std::string_view currentWorld = "CurrentWorld";
	static constexpr std::string_view lastSelectedLanguage = "lastselectedlanguage";
	/// Followed by a world index.
	static constexpr std::string_view allBossesRewardedkey = "allBossesRewarded";
	static constexpr std::string_view autoSignIn = "autoSignIn";
	static constexpr std::string_view LeagueTutorialCompleted = "LeagueTutorialCompleted";

	/// (current - minimum) / (maximum - minimum), not clamped; 0 when maximum equals minimum.
	static float GetPercentageBetweenPoints(float current, float minimum, float maximum);

	/// True unless NeedInternetConnection is set and the device reports no network.
	static bool IsConnectedToInternet();
};
