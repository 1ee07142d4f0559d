#pragma once

#include "core/data/game_kinds.h"
#include "ui/heroes/hero_levels.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class DataLoader;

/// The level changes of the hero screens on the data hub's record, shared by the upgrade cell, the hero
/// card, the hero panel and the gold trade: the paid step for gold and the free step of a rewarded video.
namespace hero_upgrade {

/// The definition of a hero kind in the hub, or nullptr.
const Survivors* definitionOf(const DataLoader& hub, HeroKind kind);
/// The record's top level (0 without a record).
std::int32_t maxLevel();
/// The table view of a definition at the record's top level.
HeroLevelTable levelsOf(const Survivors& hero);
/// The passive abilities' share in the shown power; 1 while the abilities are not read.
float powerMultiplier(const DataLoader& hub);
/// The saved level of a kind, 0 without a record.
std::int32_t savedLevel(HeroKind kind);
bool isOpened(HeroKind kind);
/// Opened, below the top, and the table describes the next level.
bool canRaise(const DataLoader& hub, HeroKind kind);
/// Gold for the kind's next step; none when it cannot be raised.
std::optional<std::int32_t> nextCost(const DataLoader& hub, HeroKind kind);
/// The saved gold covers the next step.
bool isEnoughMoney(const DataLoader& hub, HeroKind kind);

/// How a paid step ended.
struct Purchase {
	enum class Outcome { Upgraded, NotEnoughGold, Refused };
	Outcome outcome = Outcome::Refused;
	/// What the gold lacked (NotEnoughGold only).
	double missing = 0.0;
};

/// The paid step: refused unless the hero can be raised; the cost is taken without a save, refused
/// when the gold would go below 0. Taken: "UpgradeHeros" is posted at the old level, the level rises
/// (RaiseLevel, which saves) and "HeroUpgrade" is logged with the hero's type and new level.
Purchase BuyLevel(DataLoader& hub, HeroKind kind);

/// One level more and every consequence on the hub's side: the upgrade sound, the record, the idle
/// squad's damage, the menu, the save, then "UpgradeHeros" at the new level. False (nothing changed)
/// unless the hero can be raised.
bool RaiseLevel(DataLoader& hub, HeroKind kind);

/// A hero's free level for a rewarded video. Whether the level may be given is asked again when the
/// video's answer comes (the hero may have been raised or the offer withdrawn meanwhile), and a request
/// while one is on its way is ignored, so a double tap wins one level at most. The answer is dropped once
/// this object is gone.
class FreeLevel {
public:
	/// Asked when the video is requested and again when it was earned.
	using Allowed = std::function<bool()>;
	/// Runs after the level was given.
	using Granted = std::function<void()>;

	FreeLevel();
	/// Asks the advert hub for a rewarded video when `allowed` holds and none is pending; false when
	/// nothing was asked.
	bool Request(HeroKind kind, Allowed allowed, Granted granted);
	bool pending() const;

private:
	struct State;
	std::shared_ptr<State> m_state;
};

} // namespace hero_upgrade
