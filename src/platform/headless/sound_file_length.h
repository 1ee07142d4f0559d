#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

/// Seconds of audio in a PCM WAV or Ogg Vorbis file, read from its headers alone (nothing is
/// decoded). nullopt for anything else, or for headers that are cut short or contradict themselves.
std::optional<float> soundFileLength(std::span<const std::uint8_t> bytes);

} // namespace platform
