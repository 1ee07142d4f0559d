#include "platform/headless/sound_file_length.h"

#include <cstring>
#include <string_view>

namespace platform {

namespace {

std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
	return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
		   static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint64_t readU64(std::span<const std::uint8_t> b, std::size_t at) {
	return static_cast<std::uint64_t>(readU32(b, at)) | static_cast<std::uint64_t>(readU32(b, at + 4)) << 32;
}

bool tagAt(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
	return at + tag.size() <= b.size() && std::memcmp(b.data() + at, tag.data(), tag.size()) == 0;
}

// RIFF chunks: the "fmt " chunk gives bytes per second, the "data" chunk the amount of audio.
std::optional<float> wavLength(std::span<const std::uint8_t> b) {
	std::uint32_t byteRate = 0;
	std::size_t at = 12;
	while (at + 8 <= b.size()) {
		const std::uint32_t size = readU32(b, at + 4);
		const std::size_t body = at + 8;
		if (tagAt(b, at, "fmt ")) {
			if (size < 16 || body + 16 > b.size()) {
				return std::nullopt;
			}
			byteRate = readU32(b, body + 8);
		} else if (tagAt(b, at, "data")) {
			if (byteRate == 0) {
				return std::nullopt;
			}
			// Streamed files leave the size open (0xFFFFFFFF); the rest of the file is the audio then.
			const std::size_t available = b.size() - body;
			const std::size_t bytes = size > available ? available : size;
			return static_cast<float>(static_cast<double>(bytes) / byteRate);
		}
		at = body + size + (size & 1u); // chunks are padded to even sizes
	}
	return std::nullopt;
}

// The first page carries the identification header (sample rate); the last page's granule
// position is the number of samples in the stream.
std::optional<float> vorbisLength(std::span<const std::uint8_t> b) {
	constexpr std::size_t kPageHeader = 27;
	if (b.size() < kPageHeader) {
		return std::nullopt;
	}
	const std::uint32_t serial = readU32(b, 14);
	const std::size_t segments = b[26];
	const std::size_t packet = kPageHeader + segments;
	if (!tagAt(b, packet, "\x01vorbis") || packet + 16 > b.size()) {
		return std::nullopt;
	}
	const std::uint32_t rate = readU32(b, packet + 12);
	if (rate == 0) {
		return std::nullopt;
	}
	for (std::size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
		if (!tagAt(b, at, "OggS") || b[at + 4] != 0 || readU32(b, at + 14) != serial) {
			continue;
		}
		const std::uint64_t samples = readU64(b, at + 6);
		if (samples == ~std::uint64_t{0}) {
			continue; // a page on which no packet ends
		}
		return static_cast<float>(static_cast<double>(samples) / rate);
	}
	return std::nullopt;
}

} // namespace

std::optional<float> soundFileLength(std::span<const std::uint8_t> bytes) {
	if (tagAt(bytes, 0, "RIFF") && tagAt(bytes, 8, "WAVE")) {
		return wavLength(bytes);
	}
	if (tagAt(bytes, 0, "OggS")) {
		return vorbisLength(bytes);
	}
	return std::nullopt;
}

} // namespace platform
