/*
 * Keeps the books of sound playback: cached clips, reusable source slots and the list of voices
 * now playing. Starting, ending, wrapping and pausing are each passed on through calls such as
 * voiceStarted and voiceEnded, with a VoiceState that state works out from the voice, its source
 * and the listener. Voice time is counted here from the seconds given to update, which also
 * decides when a voice loops or finishes. Devices form a chain from newest to oldest, and the
 * newest one alive is current.
 */
#include "platform/audio/audio.h"

#include "platform/base/assert.h"
#include "platform/base/log.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
AudioDevice* s_current = nullptr;
// Clips and sources name their device by serial rather than by pointer, so one that outlives its
// device can be told apart.
std::uint32_t s_nextSerial = 1;
// A clip without a record returns a reference to this, so it has to outlast the call.
const std::string kNoName;
} // namespace

const std::string& AudioClip::name() const {
	return m_record ? m_record->name : kNoName;
}

AudioDevice::AudioDevice() : m_serial(s_nextSerial++), m_previous(s_current) {
	s_current = this;
}

AudioDevice::~AudioDevice() {
	// Unlink from the chain of devices; an older one becomes current again.
	if (s_current == this) {
		s_current = m_previous;
		return;
	}
	// An older device may go first: in a chain C, B, A, destroying B links C straight to A and
	// leaves C current.
	for (AudioDevice* d = s_current; d != nullptr; d = d->m_previous) {
		if (d->m_previous == this) {
			d->m_previous = m_previous;
			return;
		}
	}
}

AudioDevice& AudioDevice::current() {
	ZG_ASSERT(s_current != nullptr);
	return *s_current;
}

bool AudioDevice::hasCurrent() {
	return s_current != nullptr;
}

AudioDevice* AudioDevice::find(std::uint32_t serial) {
	for (AudioDevice* d = s_current; d != nullptr; d = d->m_previous) {
		if (d->m_serial == serial) {
			return d;
		}
	}
	return nullptr;
}

AudioClip AudioDevice::loadClip(const std::filesystem::path& path) {
	// Normalised so that "a/../b" and "b" share one record.
	const std::string key = path.lexically_normal().string();
	if (const auto found = m_clips.find(key); found != m_clips.end()) {
		return found->second;
	}
	auto record = std::make_shared<detail::ClipRecord>();
	record->device = m_serial;
	record->id = m_nextClipId++;
	record->name = path.stem().string();
	const Decoded decoded = decode(path, record->id);
	record->valid = decoded.ok;
	// A failed clip is cached too, so the path is decoded and warned about once. With length 0, a
	// voice that does not loop ends at the first update in which it is not paused.
	record->length = decoded.ok ? std::max(decoded.length, 0.0f) : 0.0f;
	if (!decoded.ok) {
		logWarning("Sound could not be loaded: " + key + " (" + decoded.error + "); it plays as silence");
	}
	AudioClip clip(std::move(record));
	m_clips.emplace(key, clip);
	return clip;
}

AudioClip AudioDevice::addClip(const std::filesystem::path& path, float length, bool valid) {
	auto record = std::make_shared<detail::ClipRecord>();
	record->device = m_serial;
	record->id = m_nextClipId++;
	record->name = path.stem().string();
	record->valid = valid;
	record->length = std::max(length, 0.0f);
	AudioClip clip(std::move(record));
	// Takes the place of any entry for this path, so a later loadClip returns this clip without
	// decoding.
	m_clips.insert_or_assign(path.lexically_normal().string(), clip);
	return clip;
}

AudioSource AudioDevice::createSource() {
	return AudioSource(createSource(SourceSettings{}));
}

SourceId AudioDevice::createSource(SourceSettings settings) {
	std::uint32_t index = 0;
	if (!m_freeSources.empty()) {
		index = m_freeSources.back();
		m_freeSources.pop_back();
	} else {
		index = static_cast<std::uint32_t>(m_sources.size());
		m_sources.emplace_back();
	}
	SourceSlot& s = m_sources[index];
	s.used = true;
	s.paused = false;
	s.settings = std::move(settings);
	return SourceId{m_serial, index, s.generation};
}

void AudioDevice::releaseSource(SourceId id) {
	SourceSlot* s = slot(id);
	if (s == nullptr) {
		return;
	}
	// Must come before the slot is cleared: the state reported for each ended voice still reads
	// the source's settings through this id.
	endVoices(id, false, EndReason::Stopped);
	s->used = false;
	s->paused = false;
	s->settings = SourceSettings{};
	// Makes old ids stale: once the slot goes from generation 5 to 6, an id holding 5 no longer
	// resolves, even after the slot is reused.
	++s->generation;
	m_freeSources.push_back(id.index);
}

AudioDevice::SourceSlot* AudioDevice::slot(SourceId id) {
	return const_cast<SourceSlot*>(static_cast<const AudioDevice*>(this)->slot(id));
}

const AudioDevice::SourceSlot* AudioDevice::slot(SourceId id) const {
	if (id.device != m_serial || id.index >= m_sources.size()) {
		return nullptr;
	}
	const SourceSlot& s = m_sources[id.index];
	return (s.used && s.generation == id.generation) ? &s : nullptr;
}

void AudioDevice::playClipAtPoint(const AudioClip& clip, Vec3 position, float volume) {
	if (!clip) {
		return;
	}
	// The voice keeps its own volume and position, as it has no source to take them from.
	startVoice(SourceId{}, clip, VoiceKind::AtPoint, std::clamp(volume, 0.0f, 1.0f), position);
}

void AudioDevice::startVoice(SourceId source, const AudioClip& clip, VoiceKind kind, float volumeScale, Vec3 position) {
	Voice& v = m_voices.emplace_back();
	v.id = m_nextVoiceId++;
	v.source = source;
	v.clip = clip;
	v.kind = kind;
	v.volumeScale = volumeScale;
	v.position = position;
	voiceStarted(state(v));
	voicesChanged();
}

void AudioDevice::endVoices(SourceId source, bool clipOnly, EndReason reason) {
	std::vector<VoiceState> ended;
	std::erase_if(m_voices, [&](const Voice& v) {
		if (v.source != source || (clipOnly && v.kind != VoiceKind::Clip)) {
			return false;
		}
		// The state is taken while the voice is still whole; the reports wait until the list is
		// settled.
		ended.push_back(state(v));
		return true;
	});
	for (const VoiceState& v : ended) {
		voiceEnded(v, reason);
	}
}

void AudioDevice::clearSourcePause(SourceId source) {
	SourceSlot* s = slot(source);
	if (s != nullptr && s->paused) {
		s->paused = false;
		sourcePaused(source, false);
	}
}

const AudioDevice::Voice* AudioDevice::mainVoice(SourceId source) const {
	for (const Voice& v : m_voices) {
		if (v.source == source && v.kind == VoiceKind::Clip) {
			return &v;
		}
	}
	return nullptr;
}

// Falls in a straight line between the two distances: with 1 and 5, a distance of 2 gives 0.75.
// The early returns also keep equal distances from dividing by zero.
float AudioDevice::distanceFactor(float distance, float minDistance, float maxDistance) {
	if (distance <= minDistance) {
		return 1.0f;
	}
	if (distance >= maxDistance) {
		return 0.0f;
	}
	return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

bool AudioDevice::voicePaused(const Voice& voice) const {
	if (m_listenerPaused) {
		return true;
	}
	const SourceSlot* s = slot(voice.source);
	return s != nullptr && s->paused;
}

float AudioDevice::audibleVolume(const Voice& voice) const {
	if (!voice.clip.valid()) {
		return 0.0f;
	}
	if (voice.kind == VoiceKind::AtPoint) {
		const float distance = glm::length(voice.position - m_listenerPosition);
		// The range is fixed here: a volume of 0.5 at distance 250.5 is halved to 0.25.
		return voice.volumeScale * distanceFactor(distance, 1.0f, 500.0f);
	}
	const SourceSlot* s = slot(voice.source);
	if (s == nullptr || s->settings.mute) {
		return 0.0f;
	}
	const SourceSettings& set = s->settings;
	const float distance = glm::length(set.position - m_listenerPosition);
	const float spatial = distanceFactor(distance, set.minDistance, set.maxDistance);
	// Blend 0 ignores distance and 1 applies it in full; a distance factor of 0.2 at blend 0.5
	// gives 0.6.
	const float blended = 1.0f + (spatial - 1.0f) * set.spatialBlend;
	return std::clamp(set.volume * voice.volumeScale * blended, 0.0f, 1.0f);
}

VoiceState AudioDevice::state(const Voice& voice) const {
	VoiceState out;
	out.voice = voice.id;
	out.source = voice.source;
	out.clip = voice.clip;
	out.kind = voice.kind;
	out.time = voice.time;
	out.audibleVolume = audibleVolume(voice);
	out.paused = voicePaused(voice);
	if (voice.kind == VoiceKind::AtPoint) {
		out.position = voice.position;
	} else if (const SourceSlot* s = slot(voice.source)) {
		out.position = s->settings.position;
		// The source's loop setting counts for its Clip voices alone; voices of other kinds play
		// once.
		out.loop = voice.kind == VoiceKind::Clip && s->settings.loop;
	}
	return out;
}

std::vector<VoiceState> AudioDevice::voices() const {
	std::vector<VoiceState> out;
	out.reserve(m_voices.size());
	for (const Voice& v : m_voices) {
		out.push_back(state(v));
	}
	return out;
}

void AudioDevice::setListenerPaused(bool paused) {
	if (paused == m_listenerPaused) {
		return;
	}
	m_listenerPaused = paused;
	listenerPauseChanged(paused);
	voicesChanged();
}

void AudioDevice::setListenerPosition(Vec3 position) {
	m_listenerPosition = position;
	voicesChanged();
}

void AudioDevice::update(float realSeconds) {
	const float dt = std::max(realSeconds, 0.0f);
	std::vector<std::uint64_t> finished;
	for (Voice& v : m_voices) {
		if (voicePaused(v)) {
			continue;
		}
		v.time += dt;
		const float length = v.clip.length();
		if (v.time < length) {
			continue;
		}
		const SourceSlot* s = slot(v.source);
		const bool loops = v.kind == VoiceKind::Clip && s != nullptr && s->settings.loop;
		if (loops && length > 0.0f) {
			// Keeps the overshoot so the loop stays in time: length 2 at time 2.05 goes on from
			// 0.05. A step spanning several loops still reports one wrap.
			v.time = std::fmod(v.time, length);
			voiceWrapped(state(v));
		} else if (!loops) {
			// Set to the exact end so that the reported state does not run past the clip; removal
			// waits until the loop over the voices is done.
			v.time = length;
			finished.push_back(v.id);
		} else {
			v.time = 0.0f; // an empty clip that loops stays at its start, silent
		}
	}
	std::vector<VoiceState> ended;
	std::erase_if(m_voices, [&](const Voice& v) {
		if (std::find(finished.begin(), finished.end(), v.id) == finished.end()) {
			return false;
		}
		ended.push_back(state(v));
		return true;
	});
	for (const VoiceState& v : ended) {
		voiceEnded(v, EndReason::Finished);
	}
	// Runs even when no voice ended, after the finished ones have been removed and reported.
	voicesChanged();
}

} // namespace platform
