#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// Work handed to the main thread by other threads (downloads, sockets, service stand-ins); run once per frame.
class MainThreadQueue {
public:
	/// Thread-safe; `work` runs on the main thread at the start of a later frame.
	void post(std::function<void()> work);
	/// Runs what was posted before this call, in posting order. Main thread only.
	void drain();
	bool empty() const;

private:
	mutable std::mutex m_mutex;
	std::vector<std::function<void()>> m_work;
};

} // namespace platform
