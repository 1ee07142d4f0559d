#pragma once

#include "platform/loop.h"

#include <memory>
#include <optional>

namespace platform {

/// A resizable portrait window that presents frames at about 60 Hz. Window events become the
/// application pause (focus lost, minimised), resume and quit (closed).
class WindowDriver final : public FrameDriver {
public:
	/// Opens the window; nullptr (with a log line) when no display can be opened.
	static std::unique_ptr<WindowDriver> open(int width = 540, int height = 960);
	~WindowDriver() override;

	bool beginFrame(World& world) override;
	void endFrame(World& world) override;
	float nextFrameSeconds() override;

private:
	struct Impl;
	explicit WindowDriver(std::unique_ptr<Impl> impl);
	std::unique_ptr<Impl> m_impl;
};

} // namespace platform
