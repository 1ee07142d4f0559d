/*
 * Simulates an advert network inside the game, with settings from a JSON file and a chosen outcome
 * for each run of an advert. LocalAdvert::load queues a timed request in the shared state, a hook
 * in the input phase calls tick, and tick passes due requests to finishLoad, which posts Loaded or
 * FailedToLoad. show then opens the overlay or the banner, whose events come back through the same
 * poster. The network must be initialised by the time a load falls due, or that load fails.
 */
#include "platform/services/local_ads.h"

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/services/local_ad_overlay.h"
#include "platform/storage/content_json.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr const char* kFile = "services/local_adverts.json";

constexpr std::array<std::pair<LocalAdOutcome, std::string_view>, 5> kOutcomeNames = {{
	{LocalAdOutcome::Player, "Player"},
	{LocalAdOutcome::Earned, "Earned"},
	{LocalAdOutcome::Skipped, "Skipped"},
	{LocalAdOutcome::NoFill, "NoFill"},
	{LocalAdOutcome::FailsToShow, "FailsToShow"},
}};

// Lets spellings match loosely: "Fails-To-Show" and "fails_to_show" both become "failstoshow".
// Other characters, spaces included, are kept and still count.
std::string folded(std::string_view name) {
	std::string out;
	for (const char c : name) {
		if (c != '-' && c != '_') {
			out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
		}
	}
	return out;
}

void readLook(const nlohmann::json& object, LocalAdLook& look, ContentReader& parent) {
	ContentReader reader(object, parent.where() + ": look");
	reader.read("overlaySortingOrder", look.overlaySortingOrder);
	reader.read("bannerSortingOrder", look.bannerSortingOrder);
	reader.read("backdrop", look.backdrop);
	reader.read("buttonColour", look.buttonColour);
	reader.read("bannerColour", look.bannerColour);
	reader.read("textColour", look.textColour);
	reader.read("titleFontSize", look.titleFontSize);
	reader.read("textFontSize", look.textFontSize);
	reader.read("closeButtonSize", look.closeButtonSize);
	reader.read("visitButtonSize", look.visitButtonSize);
	reader.read("bannerSize", look.bannerSize);
	reader.read("margin", look.margin);
	reader.read("interstitialTitle", look.interstitialTitle);
	reader.read("rewardedTitle", look.rewardedTitle);
	reader.read("countdownText", look.countdownText);
	reader.read("rewardReadyText", look.rewardReadyText);
	reader.read("closeLabel", look.closeLabel);
	reader.read("visitLabel", look.visitLabel);
	reader.read("bannerLabel", look.bannerLabel);
	// The nested reader keeps its own error state, so a failure has to be passed to the parent,
	// whose ok() decides whether the file is used at all.
	if (!reader.ok()) {
		parent.fail("look", "has a field of the wrong type");
	}
}

// Guards g_outcomeOverride, which localAdSettings reads and setLocalAdOutcomeOverride writes.
std::mutex g_overrideMutex;
std::optional<LocalAdOutcome> g_outcomeOverride;

enum class AdKind { Banner, Interstitial, Rewarded };

} // namespace

std::string_view localAdOutcomeName(LocalAdOutcome outcome) {
	for (const auto& [value, name] : kOutcomeNames) {
		if (value == outcome) {
			return name;
		}
	}
	// A value outside the table is named like the default outcome.
	return "Player";
}

std::optional<LocalAdOutcome> localAdOutcomeFromName(std::string_view name) {
	const std::string wanted = folded(name);
	for (const auto& [value, known] : kOutcomeNames) {
		if (folded(known) == wanted) {
			return value;
		}
	}
	return std::nullopt;
}

// All or nothing: a missing file or a single bad field gives the built-in defaults for every
// setting, never a mixture.
LocalAdSettings readLocalAdSettings(std::string_view file) {
	LocalAdSettings defaults;
	const auto json = loadContentJson(file);
	if (!json) {
		return defaults;
	}
	LocalAdSettings read = defaults;
	ContentReader reader(*json, std::string(file));
	// Starts as the default's own name, so text that read leaves unchanged parses back to the
	// default outcome.
	std::string outcome(localAdOutcomeName(read.outcome));
	reader.read("outcome", outcome);
	if (const auto parsed = localAdOutcomeFromName(outcome)) {
		read.outcome = *parsed;
	} else {
		reader.fail("outcome", "is not one of Player, Earned, Skipped, NoFill, FailsToShow");
	}
	reader.read("loadSeconds", read.loadSeconds);
	reader.read("rewardSeconds", read.rewardSeconds);
	reader.read("noFillMessage", read.noFillMessage);
	reader.read("notInitialisedMessage", read.notInitialisedMessage);
	reader.read("failedToShowMessage", read.failedToShowMessage);
	if (const nlohmann::json* units = reader.child("sampleUnits")) {
		ContentReader unitReader(*units, std::string(file) + ": sampleUnits");
		unitReader.read("banner", read.sampleUnits.banner);
		unitReader.read("interstitial", read.sampleUnits.interstitial);
		unitReader.read("rewarded", read.sampleUnits.rewarded);
		if (!unitReader.ok()) {
			reader.fail("sampleUnits", "has a field of the wrong type");
		}
	}
	if (const nlohmann::json* look = reader.child("look")) {
		readLook(*look, read.look, reader);
	}
	return reader.ok() ? read : defaults;
}

LocalAdSettings localAdSettings() {
	static const LocalAdSettings shipped = readLocalAdSettings(kFile);
	// The file is read once per process and the override goes into this copy, so clearing the
	// override brings the file's outcome back.
	LocalAdSettings settings = shipped;
	const std::lock_guard lock(g_overrideMutex);
	if (g_outcomeOverride) {
		settings.outcome = *g_outcomeOverride;
	}
	return settings;
}

// Affects later localAdSettings calls only; a network that already exists keeps the settings it
// was built with.
void setLocalAdOutcomeOverride(std::optional<LocalAdOutcome> outcome) {
	const std::lock_guard lock(g_overrideMutex);
	g_outcomeOverride = outcome;
}

// What an advert and the network's load timers share; the advert owns it.
struct LocalAdvertState {
	AdKind kind = AdKind::Banner;
	std::string unitId;
	// Copied into the overlay's and banner's callbacks, so they need no access to this state.
	std::function<void(AdEvent)> post;
	bool loaded = false;
	// Remembers a hide made while loading, so that the banner does not appear when the load
	// finishes.
	bool hidden = false;
	/// Raised by every load, so that only the latest one finishes.
	std::uint64_t generation = 0;
	Ref<GameObject> banner;
};

// Owned jointly by the network and its adverts, so an advert can outlive the LocalAdNetwork
// object. Loads still pending then finish as long as one advert remains. The world is held by
// reference and must outlive them all.
struct LocalAdNetwork::Shared {
	World& world;
	LocalAdSettings settings;
	bool initialised = false;
	struct PendingLoad {
		// Weak, so a load whose advert has been destroyed is dropped when it falls due.
		std::weak_ptr<LocalAdvertState> advert;
		std::uint64_t generation = 0;
		double due = 0.0;
	};
	std::vector<PendingLoad> pending;

	void tick();
	void finishLoad(LocalAdvertState& advert);
	void showBanner(LocalAdvertState& advert);
};

void LocalAdNetwork::Shared::tick() {
	if (pending.empty()) {
		return;
	}
	const double now = world.time().unscaledTime();
	std::vector<PendingLoad> due;
	// Due loads are moved to a list of their own before any is finished, so a load added while
	// finishing cannot disturb this pass over pending.
	std::erase_if(pending, [&](const PendingLoad& load) {
		if (load.due > now) {
			return false;
		}
		due.push_back(load);
		return true;
	});
	for (const PendingLoad& load : due) {
		const std::shared_ptr<LocalAdvertState> advert = load.advert.lock();
		// Two loads in a row queue generations 1 and 2 while the advert stands at 2, so the first
		// entry is ignored and only the second reports.
		if (advert && advert->generation == load.generation) {
			finishLoad(*advert);
		}
	}
}

void LocalAdNetwork::Shared::finishLoad(LocalAdvertState& advert) {
	// Checked when the load falls due, not when it was asked for, so a load started shortly before
	// initialize can still succeed.
	if (!initialised) {
		advert.post({AdEventKind::FailedToLoad, settings.notInitialisedMessage});
		return;
	}
	if (settings.outcome == LocalAdOutcome::NoFill) {
		advert.post({AdEventKind::FailedToLoad, settings.noFillMessage});
		return;
	}
	// FailsToShow also gets here: such an advert loads normally and fails only in show. The flag
	// is set before Loaded is posted, so a listener already finds the advert loaded.
	advert.loaded = true;
	if (advert.kind == AdKind::Banner && !advert.hidden) {
		showBanner(advert);
	}
	advert.post({AdEventKind::Loaded, {}});
}

void LocalAdNetwork::Shared::showBanner(LocalAdvertState& advert) {
	// An existing banner is switched back on; a new one is built only on first showing or after
	// the old object is gone.
	if (GameObject* banner = advert.banner.get()) {
		banner->setActive(true);
		return;
	}
	auto post = advert.post;
	advert.banner = &createLocalBanner(world, settings.look, [post](AdEventKind kind) { post({kind, {}}); });
}

namespace {

class LocalAdvert final : public QueuedAdvert {
public:
	// The base class is initialised first, so it reads the world from `network` before the pointer
	// is moved into m_network.
	LocalAdvert(std::shared_ptr<LocalAdNetwork::Shared> network, AdKind kind, std::string_view unitId)
		: QueuedAdvert(network->world.mainThread()), m_network(std::move(network)),
		  m_state(std::make_shared<LocalAdvertState>()) {
		m_state->kind = kind;
		m_state->unitId = unitId;
		m_state->post = poster();
	}

	// Only the banner goes with the advert. An open full-screen overlay stays until it closes,
	// reporting through its own copy of the poster.
	~LocalAdvert() override {
		// A replaced banner leaves the screen with its object.
		if (GameObject* banner = m_state->banner.get()) {
			m_network->world.destroy(*banner);
		}
	}

	void load(const AdRequest&) override {
		// Cleared at once, so an advert loaded earlier cannot be shown while its replacement is on
		// the way.
		m_state->loaded = false;
		++m_state->generation;
		// Uses unscaled time, so loads finish while the game is paused: asked for at 10.0 with
		// loadSeconds 0.5, this one is due at the first tick from 10.5 on.
		m_network->pending.push_back(
			{m_state, m_state->generation, m_network->world.time().unscaledTime() + m_network->settings.loadSeconds});
	}

	bool isLoaded() const override { return m_state->loaded; }

	void show() override {
		if (m_state->kind == AdKind::Banner) {
			// For a banner still loading, clearing the flag is enough: finishLoad shows it later.
			m_state->hidden = false;
			if (m_state->loaded) {
				m_network->showBanner(*m_state);
			}
			return;
		}
		const LocalAdSettings& settings = m_network->settings;
		if (!m_state->loaded || settings.outcome == LocalAdOutcome::FailsToShow) {
			post({AdEventKind::FailedToShow, settings.failedToShowMessage});
			return;
		}
		// A shown advert is used up; the next one needs a load of its own.
		m_state->loaded = false;
		auto report = m_state->post;
		openLocalAdOverlay(m_network->world, settings.look, m_state->kind == AdKind::Rewarded, settings.outcome,
						   settings.rewardSeconds, [report](AdEventKind kind) {
							   report({kind, {}});
						   });
		// The overlay reports nothing while being built, only from update or a button, so Opening
		// is posted ahead of its events.
		post({AdEventKind::Opening, {}});
	}

	void hide() override {
		m_state->hidden = true;
		if (GameObject* banner = m_state->banner.get()) {
			banner->setActive(false);
		}
	}

private:
	std::shared_ptr<LocalAdNetwork::Shared> m_network;
	std::shared_ptr<LocalAdvertState> m_state;
};

} // namespace

// The settings are fixed here for the network's whole life.
LocalAdNetwork::LocalAdNetwork(World& world, LocalAdSettings settings)
	: m_shared(std::make_shared<Shared>(Shared{world, std::move(settings), false, {}})) {
	// Hooks stay for the world's life; once this network is gone its hook finds nothing to do.
	world.addPhaseHook(FramePhase::Input, [shared = std::weak_ptr<Shared>(m_shared)] {
		if (const auto live = shared.lock()) {
			live->tick();
		}
	});
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::initialize(std::string_view appId) {
	logInfo("local ad network: started for app " + std::string(appId) + ", outcome " +
			std::string(localAdOutcomeName(m_shared->settings.outcome)));
	m_shared->initialised = true;
}

// The requested position is ignored, as the test banner has one fixed place.
std::unique_ptr<Advert> LocalAdNetwork::createBanner(std::string_view unitId, AdPosition) {
	return std::make_unique<LocalAdvert>(m_shared, AdKind::Banner, unitId);
}

std::unique_ptr<Advert> LocalAdNetwork::createInterstitial(std::string_view unitId) {
	return std::make_unique<LocalAdvert>(m_shared, AdKind::Interstitial, unitId);
}

std::unique_ptr<Advert> LocalAdNetwork::createRewarded(std::string_view unitId) {
	return std::make_unique<LocalAdvert>(m_shared, AdKind::Rewarded, unitId);
}

AdSampleUnits LocalAdNetwork::sampleUnits() const {
	return m_shared->settings.sampleUnits;
}

std::unique_ptr<AdNetwork> makeLocalClient(World& world, std::type_identity<AdNetwork>) {
	return std::make_unique<LocalAdNetwork>(world, localAdSettings());
}

} // namespace platform
