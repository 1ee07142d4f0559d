#pragma once

#include "platform/scene/object.h"
#include "platform/services/ads.h"
#include "platform/services/local_ads.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Text;
class World;

/// The local network's full-screen advert: a backdrop that blocks the game, a title, a countdown, a close
/// button and, on interstitials, a visit button. It counts in real time, so it runs at any time scale. A rewarded video
/// earns its reward once it has been open for its seconds; closing before that earns nothing.
class LocalAdOverlay final : public Component {
public:
	/// What happened: EarnedReward, LeftApplication, then Closed once.
	std::function<void(AdEventKind)> report;
	bool rewarded = false;
	/// Player waits for the close button; Earned closes after the countdown; Skipped at once.
	LocalAdOutcome outcome = LocalAdOutcome::Player;
	float secondsLeft = 0.0f;
	std::string countdownText;
	std::string rewardReadyText;

	void update() override;
	/// Ends the advert (the close button).
	void close();
	/// The player followed the advert (the visit button); it stays open.
	void visit();
	bool earned() const { return m_earned; }

private:
	void showCountdown();

	Ref<Text> m_countdown;
	bool m_earned = false;
	bool m_closed = false;

	friend GameObject& openLocalAdOverlay(World& world, const LocalAdLook& look, bool rewarded, LocalAdOutcome outcome,
										  float rewardSeconds, std::function<void(AdEventKind)> report);
};

/// Builds and shows the overlay, kept across scenes until it closes.
GameObject& openLocalAdOverlay(World& world, const LocalAdLook& look, bool rewarded, LocalAdOutcome outcome,
							   float rewardSeconds, std::function<void(AdEventKind)> report);

/// Builds the placeholder banner at the top-right corner; a click reports LeftApplication.
GameObject& createLocalBanner(World& world, const LocalAdLook& look, std::function<void(AdEventKind)> report);

} // namespace platform
