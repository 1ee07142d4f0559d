#pragma once

#include "platform/audio/audio.h"

#include <memory>
#include <string>

namespace platform {

/// Opens the SDL2_mixer device (44100 Hz stereo) and makes it current; nullptr with `error` set when
/// the audio system or the device cannot open, or another SDL device is already open.
std::unique_ptr<AudioDevice> openSdlAudioDevice(std::string& error);

} // namespace platform
