#pragma once

/// Who takes the back key first: each press goes to one taker, the highest here that wants it (then
/// the one drawn on top).
struct BackKeyOrder {
	/// The PvP lobby keeps the popups layer open.
	static constexpr int kLobby = 40;
	/// An end-of-run present.
	static constexpr int kPresent = 30;
	/// The popups layer closes itself, or stays for the panels that must be answered.
	static constexpr int kPopupsLayer = 20;
	/// A screen's or popup's own back button.
	static constexpr int kBackButton = 10;
	/// The menu controller: pause during a run, the exit question in the menu.
	static constexpr int kMenu = 0;
};
