/*
 * Checks that the headless audio device is opened both on request and as the fallback when SDL
 * fails, and that the device returned is also the current one.
 */
#include "app/audio_backend.h"

#include "support/log_recorder.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioBackendTest, HeadlessRunsGetTheRecordingDevice) {
	const auto device = app::openAudioDevice(app::AudioBackend::Headless);
	EXPECT_EQ(device->backendName(), "headless");
	EXPECT_EQ(&platform::AudioDevice::current(), device.get());
}

TEST(AudioBackendTest, FallsBackToHeadlessWithOneLineWhenTheDeviceCannotOpen) {
	// SDL takes its driver name from this variable, so an unknown name makes the open fail whether
	// or not the machine has sound.
	const testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
	testing_support::LogRecorder log;
	const auto device = app::openAudioDevice(app::AudioBackend::Sdl);
	EXPECT_EQ(device->backendName(), "headless");
	EXPECT_EQ(log.count("Audio device could not be opened"), 1u);
	EXPECT_EQ(log.lines().size(), 1u);
	EXPECT_EQ(&platform::AudioDevice::current(), device.get());
}

} // namespace
