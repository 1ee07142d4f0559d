/*
 * Plays clips from a list, one at a time, onto the component's own game object. play or the named
 * setTime picks the current clip, then update passes the unscaled frame time to step, which moves
 * the time on and samples. The current clip is held by name and looked up at each use.
 */
#include "platform/animation/clip_player.h"

#include "platform/base/log.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

#include <algorithm>

namespace platform {

void ClipPlayer::addClip(AnimationClip clip) {
	// An older clip of the same name is removed first, so find has one match per name.
	std::erase_if(m_clips, [&](const AnimationClip& c) { return c.name == clip.name; });
	m_clips.push_back(std::move(clip));
}

const AnimationClip* ClipPlayer::find(std::string_view name) const {
	for (const AnimationClip& c : m_clips) {
		if (c.name == name) {
			return &c;
		}
	}
	return nullptr;
}

bool ClipPlayer::hasClip(std::string_view name) const {
	return find(name) != nullptr;
}

std::optional<float> ClipPlayer::clipLength(std::string_view name) const {
	if (const AnimationClip* c = find(name)) {
		return c->length;
	}
	return std::nullopt;
}

bool ClipPlayer::play(std::string_view name) {
	if (find(name) == nullptr) {
		logWarning("ClipPlayer on " + gameObject().name() + ": no clip named \"" + std::string(name) + "\"");
		return false;
	}
	m_current = std::string(name);
	m_time = 0.0f;
	m_playing = true;
	sample();
	return true;
}

void ClipPlayer::stop() {
	m_playing = false;
}

void ClipPlayer::setTime(std::string_view name, float seconds) {
	if (find(name) == nullptr) {
		logWarning("ClipPlayer on " + gameObject().name() + ": no clip named \"" + std::string(name) + "\"");
		return;
	}
	m_current = std::string(name);
	setTime(seconds);
}

void ClipPlayer::sample() {
	if (const AnimationClip* c = find(m_current)) {
		c->sample(gameObject(), m_time);
	}
}

void ClipPlayer::step(float realSeconds) {
	const AnimationClip* c = find(m_current);
	if (!m_playing || c == nullptr) {
		return;
	}
	m_time += std::clamp(realSeconds, 0.0f, kMaxFrameStep);
	// A clip of length 1 whose time comes to 1.03 is put back to 1, so its exact last pose is
	// applied.
	if (!c->loop && m_time >= c->length) {
		m_time = c->length;
		m_playing = false;
		sample();
		// A listener may call play, which overwrites m_current while the name is still being
		// passed by reference.
		const std::string ended = m_current;
		m_onClipEnded.invoke(ended);
		return;
	}
	sample();
}

void ClipPlayer::update() {
	step(world().time().unscaledDeltaTime());
}

} // namespace platform
