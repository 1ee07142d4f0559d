#pragma once

#include "platform/services/ads.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace testing_support {

/// A scripted ad network. Every event reaches its advert's listener on a later frame through the world's
/// main-thread queue. Loads answer by themselves (failing `failLoads` times first) unless `holdLoads`
/// keeps them waiting for answerLoad; shown adverts wait for the test to earn and close them.
class FakeAdNetwork final : public platform::AdNetwork {
public:
	enum class Kind { Banner, Interstitial, Rewarded };
	static constexpr std::size_t kKinds = 3;

	/// What the test sees of one advert the layer created.
	struct Record {
		Kind kind = Kind::Banner;
		std::string unitId;
		bool alive = true;
		bool loaded = false;
		bool loadPending = false;
		bool hidden = false;
		int loads = 0;
		int shows = 0;
		platform::AdRequest lastRequest;
		std::function<void(platform::AdEvent)> post;
	};

	struct Script {
		/// Loads that fail (with "no fill") before one succeeds.
		int failLoads = 0;
		/// Loads wait for answerLoad.
		bool holdLoads = false;
		/// Shows fail with FailedToShow.
		bool failShow = false;
	};

	explicit FakeAdNetwork(platform::World& world);
	/// Installs a fresh fake in `world` and returns it (owned by the world).
	static FakeAdNetwork& installIn(platform::World& world);

	std::array<Script, kKinds> script{};
	std::string initialisedWith;
	platform::AdSampleUnits samples{"sample-banner", "sample-interstitial", "sample-rewarded"};

	/// Every advert created, oldest first.
	const std::vector<std::shared_ptr<Record>>& records() const { return m_records; }
	/// The newest advert of a kind, or nullptr.
	Record* latest(Kind kind) const;
	int created(Kind kind) const;
	/// Loads started over every advert of a kind.
	int loads(Kind kind) const;

	/// Answers the pending load of the newest advert of a kind.
	void answerLoad(Kind kind, bool loaded, const std::string& message = "no fill");
	/// Events of the newest (shown) advert of a kind.
	void earn(Kind kind = Kind::Rewarded);
	void close(Kind kind);
	void leave(Kind kind);

	void initialize(std::string_view appId) override { initialisedWith = appId; }
	std::unique_ptr<platform::Advert> createBanner(std::string_view unitId, platform::AdPosition position) override;
	std::unique_ptr<platform::Advert> createInterstitial(std::string_view unitId) override;
	std::unique_ptr<platform::Advert> createRewarded(std::string_view unitId) override;
	platform::AdSampleUnits sampleUnits() const override { return samples; }

private:
	std::unique_ptr<platform::Advert> create(Kind kind, std::string_view unitId);

	platform::World& m_world;
	std::vector<std::shared_ptr<Record>> m_records;
};

} // namespace testing_support
