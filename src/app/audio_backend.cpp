/*
 * Chooses the sound output for a run. A failed SDL open falls through to the same headless device
 * a headless run gets, so callers need no separate path.
 */
#include "app/audio_backend.h"

#include "platform/base/log.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/sdl/sdl_audio_device.h"

#include <string>

namespace app {

std::unique_ptr<platform::AudioDevice> openAudioDevice(AudioBackend backend) {
	if (backend == AudioBackend::Sdl) {
		std::string error;
		if (auto device = platform::openSdlAudioDevice(error)) {
			return device;
		}
		platform::logWarning("Audio device could not be opened (" + error + "); sounds are silent");
	}
	return std::make_unique<platform::HeadlessAudioDevice>();
}

} // namespace app
