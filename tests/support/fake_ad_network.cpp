/*
 * Plays an advert network whose outcomes are set by the test. Each advert shares a record with the
 * network: the advert writes its state there, and the test reads it and sends events through the
 * `post` function stored in it. Records are kept after their adverts are destroyed, so counts
 * cover the whole test. Load and show consult the script of the advert's kind at the time of the
 * call, so a change also affects adverts that already exist.
 */
#include "support/fake_ad_network.h"

#include "platform/scene/world.h"
#include "platform/services/service_slot.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

using platform::AdEvent;
using platform::AdEventKind;

class FakeAdvert final : public platform::QueuedAdvert {
public:
	FakeAdvert(platform::World& world, std::shared_ptr<FakeAdNetwork::Record> record, FakeAdNetwork::Script& script)
		: QueuedAdvert(world.mainThread()), m_record(std::move(record)), m_script(script) {
		// Gives the test the advert's own way into the event queue, so that earn, close and the
		// like reach its listener as if the advert had sent them.
		m_record->post = poster();
	}
	// The record outlives the advert, and this flag is how a test sees that the layer let it go.
	~FakeAdvert() override { m_record->alive = false; }

	// Starting a load discards an earlier loaded state. Holding is looked at before failing, so a
	// held load uses up none of the failures. With failLoads at 2, the first two loads report "no
	// fill" and the third succeeds.
	void load(const platform::AdRequest& request) override {
		++m_record->loads;
		m_record->loaded = false;
		m_record->lastRequest = request;
		if (m_script.holdLoads) {
			m_record->loadPending = true;
			return;
		}
		if (m_script.failLoads > 0) {
			--m_script.failLoads;
			post({AdEventKind::FailedToLoad, "no fill"});
			return;
		}
		m_record->loaded = true;
		post({AdEventKind::Loaded, {}});
	}

	bool isLoaded() const override { return m_record->loaded; }

	void show() override {
		++m_record->shows;
		m_record->hidden = false;
		// A banner sends no Opening event, ignores failShow and stays loaded, so it can be hidden
		// and shown again.
		if (m_record->kind == FakeAdNetwork::Kind::Banner) {
			return;
		}
		if (m_script.failShow) {
			post({AdEventKind::FailedToShow, "cannot show"});
			return;
		}
		// A full-screen advert is used up by being shown and needs another load. A failed show
		// returns earlier and leaves it loaded.
		m_record->loaded = false;
		post({AdEventKind::Opening, {}});
	}

	void hide() override { m_record->hidden = true; }

private:
	std::shared_ptr<FakeAdNetwork::Record> m_record;
	// Refers into the network's own array, so the network must outlive calls to load and show.
	FakeAdNetwork::Script& m_script;
};

} // namespace

FakeAdNetwork::FakeAdNetwork(platform::World& world) : m_world(world) {}

FakeAdNetwork& FakeAdNetwork::installIn(platform::World& world) {
	auto fake = std::make_unique<FakeAdNetwork>(world);
	// Taken before the pointer is moved. The move passes on ownership but leaves the object in
	// place, so the reference holds while the service stays installed.
	FakeAdNetwork& ref = *fake;
	platform::installService<platform::AdNetwork>(world, std::move(fake));
	return ref;
}

// Searches from the back, as records are added in order of creation. The result may belong to an
// advert that is already destroyed.
FakeAdNetwork::Record* FakeAdNetwork::latest(Kind kind) const {
	for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
		if ((*it)->kind == kind) {
			return it->get();
		}
	}
	return nullptr;
}

int FakeAdNetwork::created(Kind kind) const {
	int count = 0;
	for (const auto& record : m_records) {
		count += record->kind == kind ? 1 : 0;
	}
	return count;
}

int FakeAdNetwork::loads(Kind kind) const {
	int count = 0;
	for (const auto& record : m_records) {
		count += record->kind == kind ? record->loads : 0;
	}
	return count;
}

void FakeAdNetwork::answerLoad(Kind kind, bool loaded, const std::string& message) {
	Record* record = latest(kind);
	// A wrong call fails the test but does not stop it, and no event is sent.
	if (record == nullptr || !record->loadPending) {
		ADD_FAILURE() << "no load is waiting for an answer";
		return;
	}
	record->loadPending = false;
	// The state changes at once while the event waits in the queue, so isLoaded can be true before
	// the listener hears of it.
	record->loaded = loaded;
	record->post(loaded ? AdEvent{AdEventKind::Loaded, {}} : AdEvent{AdEventKind::FailedToLoad, message});
}

// Needs an advert of this kind to have been created, as do close and leave. It sends only the
// reward; closing is a separate event.
void FakeAdNetwork::earn(Kind kind) {
	latest(kind)->post({AdEventKind::EarnedReward, {}});
}

void FakeAdNetwork::close(Kind kind) {
	latest(kind)->post({AdEventKind::Closed, {}});
}

void FakeAdNetwork::leave(Kind kind) {
	latest(kind)->post({AdEventKind::LeftApplication, {}});
}

std::unique_ptr<platform::Advert> FakeAdNetwork::createBanner(std::string_view unitId, platform::AdPosition) {
	return create(Kind::Banner, unitId);
}

std::unique_ptr<platform::Advert> FakeAdNetwork::createInterstitial(std::string_view unitId) {
	return create(Kind::Interstitial, unitId);
}

std::unique_ptr<platform::Advert> FakeAdNetwork::createRewarded(std::string_view unitId) {
	return create(Kind::Rewarded, unitId);
}

std::unique_ptr<platform::Advert> FakeAdNetwork::create(Kind kind, std::string_view unitId) {
	auto record = std::make_shared<Record>();
	record->kind = kind;
	record->unitId = unitId;
	m_records.push_back(record);
	// The kind is the index into the scripts: Banner 0, Interstitial 1, Rewarded 2. A new kind
	// needs a larger kKinds.
	return std::make_unique<FakeAdvert>(m_world, record, script[static_cast<std::size_t>(kind)]);
}

} // namespace testing_support
