/*
 * Fills the two sound managers from JSON content tables, turning sound names into clips through
 * the sound library. Each loader copies the manager's current settings into locals, reads the
 * table over them, checks the results and assigns them only once nothing can fail any more. A
 * false result therefore means the manager is unchanged. Nested objects and list entries get a
 * reader of their own, whose failure does not reach the table's reader and has to be checked
 * separately.
 */
#include "core/sound/sound_content.h"

#include "core/sound/audio_manager.h"
#include "core/sound/sound_library.h"
#include "core/sound/sound_manager.h"
#include "platform/storage/content_json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Reads clip names of one table and resolves them through the sound library; the first problem fails
/// the whole read.
class ClipReader {
public:
	// Keeps references to the JSON and the library, so both must outlive the reader; the loaders
	// hold them as locals for the whole load.
	ClipReader(const nlohmann::json& object, std::string where, const SoundLibrary& library)
		: m_json(object), m_reader(object, std::move(where)), m_library(library) {}

	platform::ContentReader& fields() { return m_reader; }
	bool ok() const { return m_reader.ok(); }

	/// A clip named under `key`; a missing key leaves `clip` as it is. True when a sound was named:
	/// without an audio device a known name resolves to no clip, and that is no fault of the table.
	bool clip(std::string_view key, platform::AudioClip& clip) {
		std::string name;
		m_reader.read(key, name);
		// After an earlier failure this is false even for a good name, so the clip is left alone.
		// An unknown name still returns true, with an empty clip and the failure recorded, so
		// callers must check ok() as well.
		if (m_reader.ok() && !name.empty()) {
			clip = resolve(key, name);
			return true;
		}
		return false;
	}

	/// A list of clip names under `key`; a missing key leaves `clips` as it is.
	void clips(std::string_view key, std::vector<platform::AudioClip>& clips) {
		const nlohmann::json* list = array(key);
		if (list == nullptr) {
			return;
		}
		// Collected aside so that a bad item leaves `clips` untouched. A list that is present but
		// empty does replace it, unlike a missing key.
		std::vector<platform::AudioClip> read;
		for (const nlohmann::json& item : *list) {
			if (!item.is_string()) {
				m_reader.fail(key, "must list sound names");
				return;
			}
			read.push_back(resolve(key, item.get<std::string>()));
		}
		if (m_reader.ok()) {
			clips = std::move(read);
		}
	}

	/// The list under `key`, or nullptr when it is missing (and a failure when it is not a list).
	const nlohmann::json* array(std::string_view key) {
		// A value that is not an object counts as having no lists; no failure is recorded here.
		if (!m_json.is_object()) {
			return nullptr;
		}
		const auto it = m_json.find(key);
		if (it == m_json.end()) {
			return nullptr;
		}
		if (!it->is_array()) {
			m_reader.fail(key, "must be a list");
			return nullptr;
		}
		return &*it;
	}

	/// Fails with `problem` unless `condition` holds; one error per entry is enough.
	void require(bool condition, std::string_view key, std::string_view problem) {
		// Checking ok() first keeps the original problem: a clip that failed to read is not
		// reported a second time as missing.
		if (m_reader.ok() && !condition) {
			m_reader.fail(key, problem);
		}
	}

private:
	platform::AudioClip resolve(std::string_view key, const std::string& name) {
		if (!m_library.contains(name)) {
			m_reader.fail(key, "names the unknown sound '" + name + "'");
			return {};
		}
		return m_library.clip(name);
	}

	const nlohmann::json& m_json;
	platform::ContentReader m_reader;
	const SoundLibrary& m_library;
};

// Returns an empty list when the key is missing and nullopt on failure, so the caller can tell the
// two apart. Reading stops at the first bad entry.
std::optional<std::vector<MusicInfo>> readMusicList(ClipReader& table, std::string_view key,
													const SoundLibrary& library, const std::string& where) {
	std::vector<MusicInfo> list;
	const nlohmann::json* entries = table.array(key);
	if (entries == nullptr) {
		// array() gives nullptr both for a missing key and for a value of the wrong type; only the
		// reader's state separates them.
		return table.ok() ? std::optional(list) : std::nullopt;
	}
	for (std::size_t i = 0; i < entries->size(); ++i) {
		// The label locates errors: the second entry of "menuMusic" is reported under the file
		// name followed by "menuMusic[1]".
		ClipReader entry((*entries)[i], where + " " + std::string(key) + "[" + std::to_string(i) + "]", library);
		MusicInfo info;
		const bool named = entry.clip("clip", info.clip);
		entry.fields().read("maxVolume", info.maxVolume);
		entry.require(named, "clip", "must be given");
		// Above 1 the fade-in could never reach it, so the track would never end.
		entry.require(info.maxVolume >= 0.0f && info.maxVolume <= 1.0f, "maxVolume", "must lie in [0, 1]");
		if (!entry.ok()) {
			return std::nullopt;
		}
		list.push_back(std::move(info));
	}
	return list;
}

/// The manager's single clips, by the key that names them in its table.
constexpr std::pair<std::string_view, platform::AudioClip SoundManager::*> kClipFields[] = {
	{"clickSound", &SoundManager::clickSound},		 {"upgradeSound", &SoundManager::upgradeSound},
	{"claimSound", &SoundManager::claimSound},		 {"gameOverSound", &SoundManager::gameOverSound},
	{"newHeroOpened", &SoundManager::newHeroOpened}, {"healSound", &SoundManager::healSound},
};

} // namespace

bool loadSoundManagerContent(SoundManager& manager, std::string_view file) {
	const auto library = SoundLibrary::load();
	const auto json = platform::loadContentJson(file);
	if (!library || !json) {
		return false;
	}
	const std::string where(file);
	ClipReader table(*json, where, *library);

	// Everything is read first, so that a failed load changes nothing.
	std::array<platform::AudioClip, std::size(kClipFields)> clips;
	for (std::size_t i = 0; i < clips.size(); ++i) {
		// Starting from the current clip means a key missing from the table keeps what the manager
		// already has.
		clips[i] = manager.*kClipFields[i].second;
		table.clip(kClipFields[i].first, clips[i]);
	}
	// This clip lives in the audio source and not in a field of the manager, so it is handled
	// apart from kClipFields.
	platform::AudioClip stepsLoop = manager.stepsLoopSource.clip();
	table.clip("stepsLoop", stepsLoop);
	SusrvivorTakeDamage voices = manager.survivorsTakeDamage;
	if (const nlohmann::json* list = table.fields().child("survivorsTakeDamage")) {
		ClipReader hurt(*list, where + " survivorsTakeDamage", *library);
		hurt.clips("maleSounds", voices.maleSounds);
		hurt.clips("femaleSounds", voices.femaleSounds);
		// `hurt` records its own failures, so the check of `table` further down would not notice
		// them.
		if (!hurt.ok()) {
			return false;
		}
	}
	// Seeded with the current values, so the range checks below also cover settings the table
	// leaves out.
	float fadeStep = manager.musicFadeStep;
	float fadeOutLead = manager.musicFadeOutLead;
	int maxRepeats = manager.maxTrackRepeats;
	table.fields().read("musicFadeStep", fadeStep);
	table.fields().read("musicFadeOutLead", fadeOutLead);
	table.fields().read("maxTrackRepeats", maxRepeats);
	table.require(fadeStep > 0.0f && fadeStep <= 1.0f, "musicFadeStep", "must lie in (0, 1]");
	table.require(fadeOutLead >= 0.0f, "musicFadeOutLead", "must not be negative");
	table.require(maxRepeats >= 1, "maxTrackRepeats", "must be at least 1");
	// Must come before the music lists: with a failure already recorded, readMusicList() would
	// treat a missing list as an error.
	if (!table.ok()) {
		return false;
	}
	auto menuMusic = readMusicList(table, "menuMusic", *library, where);
	auto inGameMusic = readMusicList(table, "inGameMusic", *library, where);
	// A bad entry yields nullopt while `table` itself stays ok, so the results are tested too.
	if (!menuMusic || !inGameMusic || !table.ok()) {
		return false;
	}

	// From here on nothing returns false. A music list missing from the table arrives as an empty
	// one and replaces the old list, while a missing clip or number keeps its value.
	for (std::size_t i = 0; i < clips.size(); ++i) {
		manager.*kClipFields[i].second = clips[i];
	}
	manager.survivorsTakeDamage = std::move(voices);
	manager.musicFadeStep = fadeStep;
	manager.musicFadeOutLead = fadeOutLead;
	manager.maxTrackRepeats = maxRepeats;
	manager.menuMusic = std::move(*menuMusic);
	manager.inGameMusic = std::move(*inGameMusic);
	manager.stepsLoopSource.setClip(stepsLoop);
	manager.stepsLoopSource.setLoop(true);
	return true;
}

// Works like the loader above, for the named sounds and tracks that Shot() and PlayMusic() search.
// Names are not checked for duplicates; those searches take the first match, so list order
// decides.
bool loadAudioManagerContent(Morvid::AudioManager& manager, std::string_view file) {
	const auto library = SoundLibrary::load();
	const auto json = platform::loadContentJson(file);
	if (!library || !json) {
		return false;
	}
	const std::string where(file);
	ClipReader table(*json, where, *library);

	float musicVolumeMax = manager.music_volume_max;
	float crossFadeSeconds = manager.crossFadeSeconds;
	float mixWindow = Morvid::AudioManager::mixBufferClearDelay;
	table.fields().read("music_volume_max", musicVolumeMax);
	table.fields().read("crossFadeSeconds", crossFadeSeconds);
	table.fields().read("mixBufferClearDelay", mixWindow);
	table.require(musicVolumeMax >= 0.0f && musicVolumeMax <= 1.0f, "music_volume_max", "must lie in [0, 1]");
	table.require(crossFadeSeconds >= 0.0f, "crossFadeSeconds", "must not be negative");
	// Zero is allowed: mixWindow() then clears the names on every pass, which leaves the guard
	// blocking repeats only between two passes.
	table.require(mixWindow >= 0.0f, "mixBufferClearDelay", "must not be negative");

	std::vector<Morvid::AudioManager::Sound> sounds;
	if (const nlohmann::json* list = table.array("sounds")) {
		// A failure among the settings above skips the entries, and the final check of `table`
		// then rejects the load.
		for (std::size_t i = 0; i < list->size() && table.ok(); ++i) {
			ClipReader entry((*list)[i], where + " sounds[" + std::to_string(i) + "]", *library);
			Morvid::AudioManager::Sound sound;
			entry.fields().read("name", sound.name);
			// A sound without clips is accepted here; Shot() ignores it.
			entry.clips("clips", sound.clips);
			entry.require(!sound.name.empty(), "name", "must be given");
			if (!entry.ok()) {
				return false;
			}
			sounds.push_back(std::move(sound));
		}
	}
	std::vector<Morvid::AudioManager::MusicTrack> tracks;
	if (const nlohmann::json* list = table.array("tracks")) {
		for (std::size_t i = 0; i < list->size() && table.ok(); ++i) {
			ClipReader entry((*list)[i], where + " tracks[" + std::to_string(i) + "]", *library);
			Morvid::AudioManager::MusicTrack track;
			entry.fields().read("name", track.name);
			// True for a known sound even without an audio device, so the table still loads there,
			// with empty clips.
			const bool named = entry.clip("track", track.track);
			entry.require(!track.name.empty(), "name", "must be given");
			entry.require(named, "track", "must be given");
			if (!entry.ok()) {
				return false;
			}
			tracks.push_back(std::move(track));
		}
	}
	if (!table.ok()) {
		return false;
	}
	manager.music_volume_max = musicVolumeMax;
	manager.crossFadeSeconds = crossFadeSeconds;
	// Static, so it changes for every instance. mixWindow() reads it each frame, so a running
	// window follows the new delay at once, whereas a fade under way keeps the duration it began
	// with.
	Morvid::AudioManager::mixBufferClearDelay = mixWindow;
	manager.sounds = std::move(sounds);
	manager.tracks = std::move(tracks);
	return true;
}
