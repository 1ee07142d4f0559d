#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class MainThreadQueue;
class World;

/// What happened to an advert. FailedToShow: a loaded advert could not be put on screen.
enum class AdEventKind { Loaded, FailedToLoad, Opening, FailedToShow, Closed, LeftApplication, EarnedReward };
std::string_view adEventKindName(AdEventKind kind);

struct AdEvent {
	AdEventKind kind = AdEventKind::Loaded;
	/// The network's message of a failure.
	std::string message;
};

/// The options sent with every load.
struct AdRequest {
	std::vector<std::string> testDevices;
	std::vector<std::string> keywords;
	/// Network extras by name, such as "max_ad_content_rating".
	std::map<std::string, std::string> extras;
};

/// Where a banner sits on the screen.
enum class AdPosition { TopRight };

/// The network's published sample units, served in test mode.
struct AdSampleUnits {
	std::string banner;
	std::string interstitial;
	std::string rewarded;
};

/// One advert object of the network: a banner view, an interstitial or a rewarded video. Owned by whoever
/// created it; destroying it drops every event it has not delivered yet.
class Advert {
public:
	using Listener = std::function<void(const AdEvent&)>;

	virtual ~Advert() = default;
	/// Receives every event of this advert on the main thread, on a later frame than its cause.
	virtual void setListener(Listener listener) = 0;
	/// Starts a load; Loaded or FailedToLoad follows.
	virtual void load(const AdRequest& request) = 0;
	virtual bool isLoaded() const = 0;
	/// Puts a loaded advert on screen (a banner: makes it visible again); Opening or FailedToShow follows.
	virtual void show() = 0;
	/// Banners only: takes it off screen without destroying it.
	virtual void hide() = 0;
};

/// The mobile ad network. Main thread only.
class AdNetwork {
public:
	virtual ~AdNetwork() = default;
	/// Starts the network with the publisher's app id; loads before it fail.
	virtual void initialize(std::string_view appId) = 0;
	/// A banner of the network's standard size; it shows itself once loaded.
	virtual std::unique_ptr<Advert> createBanner(std::string_view unitId, AdPosition position) = 0;
	virtual std::unique_ptr<Advert> createInterstitial(std::string_view unitId) = 0;
	virtual std::unique_ptr<Advert> createRewarded(std::string_view unitId) = 0;
	virtual AdSampleUnits sampleUnits() const = 0;
};

/// The listener and the delivery of an advert's events through the main-thread queue, shared by the
/// network implementations. Events posted by a destroyed advert are dropped.
class QueuedAdvert : public Advert {
public:
	/// `queue` must outlive the advert.
	explicit QueuedAdvert(MainThreadQueue& queue);
	~QueuedAdvert() override;

	void setListener(Listener listener) override;

protected:
	/// Delivers `event` to the listener at the start of the next frame, unless the advert is gone by then.
	void post(AdEvent event) const { poster()(std::move(event)); }
	/// The same delivery as a function that may outlive the advert (it then drops what it is given).
	std::function<void(AdEvent)> poster() const;

private:
	struct Delivery;
	MainThreadQueue& m_queue;
	std::shared_ptr<Delivery> m_delivery;
};

/// The world's default ad network: the local test network (local_ads.h).
std::unique_ptr<AdNetwork> makeLocalClient(World& world, std::type_identity<AdNetwork>);

} // namespace platform
