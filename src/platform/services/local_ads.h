#pragma once

#include "platform/base/colour.h"
#include "platform/base/math.h"
#include "platform/services/ads.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class World;

/// How the local network's adverts end. Player: the player decides (close after the countdown earns the
/// reward, closing early does not); the others fix the outcome for tests and scripted play.
enum class LocalAdOutcome { Player, Earned, Skipped, NoFill, FailsToShow };
std::string_view localAdOutcomeName(LocalAdOutcome outcome);
/// By name ("Player", "Earned", ...), ignoring ASCII case and dashes ("no-fill"); nullopt when unknown.
std::optional<LocalAdOutcome> localAdOutcomeFromName(std::string_view name);

/// How the test advert and the placeholder banner look and read.
struct LocalAdLook {
	/// Above the game's interface; the banner just below the advert.
	int overlaySortingOrder = 1000;
	int bannerSortingOrder = 900;
	Colour backdrop{0.05f, 0.05f, 0.08f, 0.94f};
	Colour buttonColour{0.2f, 0.45f, 0.85f, 1.0f};
	Colour bannerColour{0.85f, 0.65f, 0.1f, 1.0f};
	Colour textColour{1.0f, 1.0f, 1.0f, 1.0f};
	int titleFontSize = 72;
	int textFontSize = 48;
	/// Canvas units.
	Vec2 closeButtonSize{240.0f, 120.0f};
	Vec2 visitButtonSize{560.0f, 120.0f};
	Vec2 bannerSize{640.0f, 100.0f};
	float margin = 40.0f;
	std::string interstitialTitle = "Test advert";
	std::string rewardedTitle = "Test video";
	/// "{0}" becomes the whole seconds left.
	std::string countdownText = "Reward in {0} s";
	std::string rewardReadyText = "Reward earned";
	std::string closeLabel = "Close";
	std::string visitLabel = "Visit advertiser";
	std::string bannerLabel = "Test banner";
};

/// The local network's settings, from content/services/local_adverts.json.
struct LocalAdSettings {
	LocalAdOutcome outcome = LocalAdOutcome::Player;
	/// Real seconds a load takes.
	float loadSeconds = 0.3f;
	/// Real seconds a rewarded video must stay open to earn its reward.
	float rewardSeconds = 5.0f;
	AdSampleUnits sampleUnits{"local-sample-banner", "local-sample-interstitial", "local-sample-rewarded"};
	std::string noFillMessage = "No fill";
	std::string notInitialisedMessage = "The ad network is not initialised";
	std::string failedToShowMessage = "The advert could not be shown";
	LocalAdLook look;
};

/// The settings a content file holds; the defaults, with error lines, when it is missing or any field is wrong.
LocalAdSettings readLocalAdSettings(std::string_view file);
/// The shipped settings (read on first use), with the outcome override applied.
LocalAdSettings localAdSettings();
/// Fixes the outcome of the local network's adverts made from now on (the command line; nullopt: the content's).
void setLocalAdOutcomeOverride(std::optional<LocalAdOutcome> outcome);

/// The local test network. Loads take `loadSeconds` of real time; a shown interstitial or rewarded video is a
/// full-screen overlay ("TestAdvert", with "CloseButton", a "Countdown" label and, on interstitials, "VisitButton"); a
/// banner is a labelled placeholder ("TestBanner") at its corner. Every event reaches its listener on a later frame.
class LocalAdNetwork final : public AdNetwork {
public:
	LocalAdNetwork(World& world, LocalAdSettings settings);
	~LocalAdNetwork() override;

	void initialize(std::string_view appId) override;
	std::unique_ptr<Advert> createBanner(std::string_view unitId, AdPosition position) override;
	std::unique_ptr<Advert> createInterstitial(std::string_view unitId) override;
	std::unique_ptr<Advert> createRewarded(std::string_view unitId) override;
	AdSampleUnits sampleUnits() const override;

	struct Shared;

private:
	std::shared_ptr<Shared> m_shared;
};

} // namespace platform
