// The generated sprites and sounds are committed; these checks catch a broken generator run or a file the
// manifests name that never made it into the tree.
#include "platform/storage/files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Built from the source folder given at compile time, so the tests don't depend on the working
// directory.
const fs::path kContent = fs::path(ZG_SOURCE_DIR) / "content";

// Reads four bytes, highest first, the order PNG uses: 00 00 00 0D gives 13. The caller must have
// checked that at + 3 lies inside the data.
std::uint32_t be32(const Bytes& b, std::size_t at) {
	return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
		   std::uint32_t{b[at + 3]};
}

// Lowest byte first, as WAV files store numbers: 44 AC 00 00 gives 44100. The same bounds rule
// applies.
std::uint32_t le32(const Bytes& b, std::size_t at) {
	return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
		   (std::uint32_t{b[at + 3]} << 24);
}

std::uint16_t le16(const Bytes& b, std::size_t at) {
	return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

bool startsWith(const Bytes& b, std::size_t at, std::string_view tag) {
	// The size test comes first, so a tag that would run past the end gives false instead of
	// reading outside the data.
	return b.size() >= at + tag.size() &&
		   std::equal(tag.begin(), tag.end(), b.begin() + static_cast<long>(at),
					  [](char t, std::uint8_t v) { return static_cast<std::uint8_t>(t) == v; });
}

nlohmann::json loadManifest(const fs::path& path) {
	const std::optional<std::string> text = platform::readTextFile(path);
	if (!text) {
		ADD_FAILURE() << "missing manifest " << path;
		return {};
	}
	// Parsing without exceptions turns malformed text into a discarded value. Like the empty value
	// above, it fails the caller's contains() check.
	return nlohmann::json::parse(*text, nullptr, false);
}

// Names must be unique and files must stay inside their folder, or the game would load the wrong asset.
void expectSafeUniqueEntry(std::set<std::string>& seen, const nlohmann::json& entry) {
	const std::string name = entry.value("name", "");
	const std::string file = entry.value("file", "");
	EXPECT_FALSE(name.empty());
	// The set belongs to one manifest, so a sprite and a sound may share a name.
	EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
	EXPECT_TRUE(platform::contentPath(file).has_value()) << "unsafe path " << file;
}

TEST(ContentAssets, EverySpriteInTheManifestIsAnRgbaPngOfItsListedSize) {
	const nlohmann::json manifest = loadManifest(kContent / "sprites" / "sprites.json");
	ASSERT_TRUE(manifest.contains("sprites"));
	ASSERT_FALSE(manifest["sprites"].empty());
	std::set<std::string> seen;
	for (const nlohmann::json& entry : manifest["sprites"]) {
		expectSafeUniqueEntry(seen, entry);
		const std::string file = entry.value("file", "");
		SCOPED_TRACE(file);
		const std::optional<Bytes> png = platform::readBinaryFile(kContent / "sprites" / file);
		ASSERT_TRUE(png.has_value()) << "missing sprite";
		// The signature and header chunk take 8 + 25 = 33 bytes and the closing chunk 12. Stopping
		// here keeps the fixed offsets below inside the data.
		ASSERT_GT(png->size(), 33u + 12u);
		EXPECT_LT(png->size(), 4u << 20);
		EXPECT_TRUE(startsWith(*png, 0, "\x89PNG\r\n\x1a\n"));
		// The first chunk follows the 8-byte signature: length at 8, type at 12, width at 16,
		// height at 20, then bit depth and colour type.
		EXPECT_EQ(be32(*png, 8), 13u);
		EXPECT_TRUE(startsWith(*png, 12, "IHDR"));
		const std::uint32_t width = be32(*png, 16);
		const std::uint32_t height = be32(*png, 20);
		EXPECT_EQ(width, entry.value("width", 0u));
		EXPECT_EQ(height, entry.value("height", 0u));
		EXPECT_EQ((*png)[24], 8) << "bit depth";
		EXPECT_EQ((*png)[25], 6) << "colour type RGBA";
		// The last chunk's type stands 8 bytes from the end, followed by a 4-byte checksum, so a
		// truncated file fails here.
		EXPECT_TRUE(startsWith(*png, png->size() - 8, "IEND"));
		if (entry.contains("slice")) {
			const nlohmann::json& s = entry["slice"];
			// Borders of 10 and 10 pass for a width of 21 but not for 20.
			EXPECT_LT(s.value("left", 0u) + s.value("right", 0u), width) << "9-slice leaves no middle column";
			EXPECT_LT(s.value("top", 0u) + s.value("bottom", 0u), height) << "9-slice leaves no middle row";
		}
	}
}

TEST(ContentAssets, EverySoundInTheManifestIsA16BitPcmWavOfItsListedFormatAndLength) {
	const nlohmann::json manifest = loadManifest(kContent / "sounds" / "sounds.json");
	ASSERT_TRUE(manifest.contains("sounds"));
	ASSERT_FALSE(manifest["sounds"].empty());
	std::set<std::string> seen;
	for (const nlohmann::json& entry : manifest["sounds"]) {
		expectSafeUniqueEntry(seen, entry);
		const std::string file = entry.value("file", "");
		SCOPED_TRACE(file);
		// Sound paths are relative to the content folder itself, whereas sprite paths start from
		// its sprites subfolder.
		const std::optional<Bytes> wav = platform::readBinaryFile(kContent / file);
		ASSERT_TRUE(wav.has_value()) << "missing sound";
		// 44 bytes hold the plain header up to the start of the samples, and the reads below reach
		// offset 43.
		ASSERT_GE(wav->size(), 44u);
		EXPECT_TRUE(startsWith(*wav, 0, "RIFF"));
		// The RIFF size leaves out the tag and the size field themselves, 8 bytes.
		EXPECT_EQ(le32(*wav, 4), wav->size() - 8) << "RIFF size";
		EXPECT_TRUE(startsWith(*wav, 8, "WAVE"));
		EXPECT_TRUE(startsWith(*wav, 12, "fmt "));
		EXPECT_EQ(le16(*wav, 20), 1) << "PCM";
		const std::uint16_t channels = le16(*wav, 22);
		const std::uint32_t rate = le32(*wav, 24);
		EXPECT_EQ(channels, entry.value("channels", 0u));
		EXPECT_EQ(rate, entry.value("rate", 0u));
		EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
		EXPECT_EQ(le16(*wav, 32), channels * 2) << "block align";
		EXPECT_EQ(le16(*wav, 34), 16) << "bits per sample";
		// The samples must follow the format chunk directly. With another chunk in between, offset
		// 40 wouldn't hold their length, so the test stops.
		ASSERT_TRUE(startsWith(*wav, 36, "data"));
		const std::uint32_t dataBytes = le32(*wav, 40);
		EXPECT_EQ(dataBytes, wav->size() - 44);
		ASSERT_GT(channels, 0);
		ASSERT_GT(rate, 0u);
		// Two bytes per sample and channel: 44100 bytes of mono sound at 22050 Hz last one second.
		// The asserts above rule out a division by zero.
		const double seconds = static_cast<double>(dataBytes) / (channels * 2.0 * rate);
		EXPECT_NEAR(seconds, entry.value("seconds", 0.0), 0.01);
		EXPECT_GT(seconds, 0.03);
		EXPECT_LT(seconds, 60.0);
	}
}

} // namespace
