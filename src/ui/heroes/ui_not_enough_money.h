#pragma once

#include "platform/scene/object.h"

#include <cstdint>
#include <memory>
#include <optional>

class SurviviorContent;

namespace platform {
class Button;
class Text;
} // namespace platform

/// The not-enough-gold popup: sells the gold an upgrade lacks for gems, at one gem per 4.5 minutes of
/// the squad's idle gold, then runs the upgrade. The price is fixed when the popup opens.
class UINotEnoughMoney : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onEnable() override;

	/// The popup of the menu's popups layer, or nullptr.
	static UINotEnoughMoney* find();

	void Open(SurviviorContent& cell, double missingGold);
	/// Gems for the missing gold; none when the squad earns no idle gold (the trade is not offered).
	std::optional<std::int32_t> CalculateGems(double missingGold) const;
	/// Bound to the trade button.
	void Trade();

	platform::Ref<platform::Text> lbl_coinsCount;
	platform::Ref<platform::Text> lbl_gemsCount;
	platform::Ref<platform::Button> btn_trade;
	double addedMoney = 0.0;
	platform::Ref<SurviviorContent> survContent;
	std::int32_t tradeGemsCount = 0;
	/// Seconds of idle gold one gem buys.
	std::int32_t secondsPerGem = 270;

private:
	void closeLayer() const;
};
