/*
 * Holds work posted from other threads in a mutex-guarded list until the main thread drains it.
 */
#include "platform/scene/dispatch.h"

#include "platform/base/log.h"

#include <exception>

namespace platform {

void MainThreadQueue::post(std::function<void()> work) {
	std::scoped_lock lock(m_mutex);
	m_work.push_back(std::move(work));
}

void MainThreadQueue::drain() {
	std::vector<std::function<void()>> work;
	{
		std::scoped_lock lock(m_mutex);
		// Swapping the list out frees the lock before items run, so an item may itself post; that
		// waits for the next drain.
		work.swap(m_work);
	}
	for (auto& item : work) {
		try {
			item();
		} catch (const std::exception& e) {
			logError(std::string("main-thread work threw: ") + e.what());
		}
	}
}

bool MainThreadQueue::empty() const {
	std::scoped_lock lock(m_mutex);
	return m_work.empty();
}

} // namespace platform
