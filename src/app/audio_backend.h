#pragma once

#include "platform/audio/audio.h"

#include <memory>

namespace app {

enum class AudioBackend { Sdl, Headless };

/// Opens a device of the asked backend and makes it current. When the SDL device cannot open (no
/// audio hardware), logs one line and gives a headless device instead.
std::unique_ptr<platform::AudioDevice> openAudioDevice(AudioBackend backend);

} // namespace app
