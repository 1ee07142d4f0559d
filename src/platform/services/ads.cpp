/*
 * Names advert events and carries them from an advert to its listener through the main-thread
 * queue. The listener sits in a shared Delivery that queued events reference weakly, so destroying
 * the advert drops them.
 */
#include "platform/services/ads.h"

#include "platform/scene/dispatch.h"

#include <array>

namespace platform {

std::string_view adEventKindName(AdEventKind kind) {
	static constexpr std::array<std::string_view, 7> kNames = {
		"Loaded", "FailedToLoad", "Opening", "FailedToShow", "Closed", "LeftApplication", "EarnedReward"};
	// The names follow the order of AdEventKind; a value outside it makes at() throw.
	return kNames.at(static_cast<std::size_t>(kind));
}

struct QueuedAdvert::Delivery {
	Listener listener;
};

QueuedAdvert::QueuedAdvert(MainThreadQueue& queue) : m_queue(queue), m_delivery(std::make_shared<Delivery>()) {}

QueuedAdvert::~QueuedAdvert() = default;

void QueuedAdvert::setListener(Listener listener) {
	m_delivery->listener = std::move(listener);
}

// The listener is looked up on delivery, not when posting, so one set in between still gets the
// event. The queue is held by reference and must outlive the returned function.
std::function<void(AdEvent)> QueuedAdvert::poster() const {
	return [&queue = m_queue, delivery = std::weak_ptr<Delivery>(m_delivery)](AdEvent event) {
		queue.post([delivery, event = std::move(event)] {
			// A copy: the listener may destroy this advert (a close that requests the next one).
			const std::shared_ptr<Delivery> live = delivery.lock();
			if (!live || !live->listener) {
				return;
			}
			const Listener listener = live->listener;
			listener(event);
		});
	};
}

} // namespace platform
