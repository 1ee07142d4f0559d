/*
 * Turns calls on a source handle into reads and writes of the device slot its id names. Settings
 * and playback calls first resolve the id through device(); when that gives null, commands return
 * without effect and queries return a neutral value. Setters store into the slot and then call
 * voicesChanged, while play, stop and one-shots work on the device's list of voices. The handle
 * itself owns nothing but the id, so copying makes a new slot and moving hands the old one over.
 */
#include "platform/audio/audio.h"

#include "platform/base/log.h"

#include <algorithm>
#include <utility>

namespace platform {

// A non-null result means that the slot was found as well as the device, which is why the other
// methods dereference slot(m_id) without a check of their own.
AudioDevice* AudioSource::device() const {
	if (m_id.none()) {
		return nullptr;
	}
	AudioDevice* d = AudioDevice::find(m_id.device);
	return (d != nullptr && d->slot(m_id) != nullptr) ? d : nullptr;
}

AudioSource::~AudioSource() {
	if (AudioDevice* d = device()) {
		d->releaseSource(m_id);
	}
}

// Only the settings are passed on; the pause flag and the voices live outside them, so the copy
// starts unpaused and silent. Copying a dead source gives none.
AudioSource::AudioSource(const AudioSource& other) {
	if (AudioDevice* d = other.device()) {
		m_id = d->createSource(d->slot(other.m_id)->settings);
	}
}

AudioSource& AudioSource::operator=(const AudioSource& other) {
	if (this != &other) {
		// The copy is made before the old slot is released by the move assignment. A dead `other`
		// therefore leaves this source as none, with its former sounds ended.
		AudioSource copy(other);
		*this = std::move(copy);
	}
	return *this;
}

// Leaving `other` as none keeps its destructor from releasing the slot that this handle now owns.
AudioSource::AudioSource(AudioSource&& other) noexcept : m_id(std::exchange(other.m_id, SourceId{})) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
	if (this != &other) {
		if (AudioDevice* d = device()) {
			// Must come before m_id is overwritten, since that id is the handle's only way to
			// reach its old slot.
			d->releaseSource(m_id);
		}
		m_id = std::exchange(other.m_id, SourceId{});
	}
	return *this;
}

bool AudioSource::valid() const {
	return device() != nullptr;
}

void AudioSource::setClip(const AudioClip& clip) {
	AudioDevice* d = device();
	if (d == nullptr) {
		return;
	}
	AudioDevice::SourceSettings& s = d->slot(m_id)->settings;
	if (s.clip == clip) {
		return;
	}
	s.clip = clip;
	// The playing voice holds its own AudioClip, so the slot can already carry the new clip when
	// the old sound is ended.
	d->endVoices(m_id, true, AudioDevice::EndReason::Stopped);
	d->voicesChanged();
}

AudioClip AudioSource::clip() const {
	const AudioDevice* d = device();
	return d != nullptr ? d->slot(m_id)->settings.clip : AudioClip{};
}

void AudioSource::setVolume(float volume) {
	if (AudioDevice* d = device()) {
		d->slot(m_id)->settings.volume = std::clamp(volume, 0.0f, 1.0f);
		d->voicesChanged();
	}
}

float AudioSource::volume() const {
	const AudioDevice* d = device();
	// A dead source reads 0 here, not the 1 that a new source starts with.
	return d != nullptr ? d->slot(m_id)->settings.volume : 0.0f;
}

void AudioSource::setMute(bool mute) {
	if (AudioDevice* d = device()) {
		d->slot(m_id)->settings.mute = mute;
		d->voicesChanged();
	}
}

bool AudioSource::mute() const {
	const AudioDevice* d = device();
	return d != nullptr && d->slot(m_id)->settings.mute;
}

void AudioSource::setLoop(bool loop) {
	if (AudioDevice* d = device()) {
		d->slot(m_id)->settings.loop = loop;
		d->voicesChanged();
	}
}

bool AudioSource::loop() const {
	const AudioDevice* d = device();
	return d != nullptr && d->slot(m_id)->settings.loop;
}

void AudioSource::setSpatialBlend(float blend) {
	if (AudioDevice* d = device()) {
		d->slot(m_id)->settings.spatialBlend = std::clamp(blend, 0.0f, 1.0f);
		d->voicesChanged();
	}
}

float AudioSource::spatialBlend() const {
	const AudioDevice* d = device();
	return d != nullptr ? d->slot(m_id)->settings.spatialBlend : 0.0f;
}

void AudioSource::setPosition(Vec3 position) {
	if (AudioDevice* d = device()) {
		d->slot(m_id)->settings.position = position;
		d->voicesChanged();
	}
}

Vec3 AudioSource::position() const {
	const AudioDevice* d = device();
	return d != nullptr ? d->slot(m_id)->settings.position : Vec3{0.0f};
}

void AudioSource::setDistanceRange(float minDistance, float maxDistance) {
	AudioDevice* d = device();
	if (d == nullptr) {
		return;
	}
	// Written as negated comparisons so that NaN is refused too. The pair (5, 5) is refused
	// because the fall-off needs a span above zero; (0, 0.5) passes. A refused pair leaves the
	// earlier range in force.
	if (!(minDistance >= 0.0f) || !(maxDistance > minDistance)) {
		logWarning("Audio source distance range refused: it needs 0 <= min < max");
		return;
	}
	AudioDevice::SourceSettings& s = d->slot(m_id)->settings;
	s.minDistance = minDistance;
	s.maxDistance = maxDistance;
	d->voicesChanged();
}

float AudioSource::minDistance() const {
	const AudioDevice* d = device();
	return d != nullptr ? d->slot(m_id)->settings.minDistance : 0.0f;
}

float AudioSource::maxDistance() const {
	const AudioDevice* d = device();
	return d != nullptr ? d->slot(m_id)->settings.maxDistance : 0.0f;
}

void AudioSource::play() {
	AudioDevice* d = device();
	if (d == nullptr) {
		return;
	}
	AudioDevice::SourceSlot& s = *d->slot(m_id);
	// Returns before anything is touched, so play() without a clip also leaves a pause in place.
	if (!s.settings.clip) {
		return;
	}
	// Ending the old clip voice first keeps a source to one clip voice at a time. One-shots
	// survive this, and clearing the pause lets held ones go on as well.
	d->endVoices(m_id, true, AudioDevice::EndReason::Stopped);
	d->clearSourcePause(m_id);
	d->startVoice(m_id, s.settings.clip, VoiceKind::Clip, 1.0f, Vec3{0.0f});
}

void AudioSource::stop() {
	AudioDevice* d = device();
	if (d == nullptr) {
		return;
	}
	d->endVoices(m_id, false, AudioDevice::EndReason::Stopped);
	// playOneShot does not end a pause, so without this isPlaying would still read false for a
	// one-shot started after the stop.
	d->clearSourcePause(m_id);
	d->voicesChanged();
}

void AudioSource::pause() {
	AudioDevice* d = device();
	// A repeated pause returns here, so sourcePaused reports changes only. The flag is set before
	// the hooks run, so they see the new state.
	if (d == nullptr || d->slot(m_id)->paused) {
		return;
	}
	d->slot(m_id)->paused = true;
	d->sourcePaused(m_id, true);
	d->voicesChanged();
}

void AudioSource::unPause() {
	AudioDevice* d = device();
	if (d == nullptr || !d->slot(m_id)->paused) {
		return;
	}
	d->slot(m_id)->paused = false;
	d->sourcePaused(m_id, false);
	d->voicesChanged();
}

bool AudioSource::isPlaying() const {
	const AudioDevice* d = device();
	if (d == nullptr || d->slot(m_id)->paused) {
		return false;
	}
	// One-shots match as well as the clip, since both carry the source's id.
	return std::any_of(d->m_voices.begin(), d->m_voices.end(),
					   [&](const AudioDevice::Voice& v) { return v.source == m_id; });
}

float AudioSource::time() const {
	const AudioDevice* d = device();
	if (d == nullptr) {
		return 0.0f;
	}
	const AudioDevice::Voice* v = d->mainVoice(m_id);
	return v != nullptr ? v->time : 0.0f;
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
	AudioDevice* d = device();
	if (d == nullptr || !clip) {
		return;
	}
	// A negative scale becomes 0, so -0.5 starts an unheard voice, while 2 is passed on as it is.
	d->startVoice(m_id, clip, VoiceKind::OneShot, std::max(volumeScale, 0.0f), Vec3{0.0f});
}

} // namespace platform
