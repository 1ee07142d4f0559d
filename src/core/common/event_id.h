#pragma once

#include <array>
#include <string_view>

namespace Morvid {

/// The events of the game's bus. Only UpgradeHeros is posted.
enum class EventID {
	StartGame = 0,
	Collect = 1,
	DeathAI = 2,
	PlayingGame = 3,
	EndGame = 4,
	SpawnUfo = 5,
	SetAvt = 6,
	ShowLeaderBoard = 7,
	UpdateBestScore = 8,
	LoginFaceBookSuccess = 9,
	UpgradeHeros = 10
};

inline constexpr std::array<std::string_view, 11> kEventIDNames = {
	"StartGame", "Collect",			"DeathAI",		   "PlayingGame",		   "EndGame",	  "SpawnUfo",
	"SetAvt",	 "ShowLeaderBoard", "UpdateBestScore", "LoginFaceBookSuccess", "UpgradeHeros"};

/// The event's enumeration name, as log lines show it; its number for a value outside the list.
std::string eventIDName(EventID id);

} // namespace Morvid
