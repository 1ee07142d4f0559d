#pragma once

#include "platform/animation/animation_clip.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_event_list.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Plays named clips one at a time, in real time with each step capped at kMaxFrameStep, so that a
/// stalled frame does not skip a clip. A clip that does not loop stops at its end, sampled there,
/// and reports its end.
class ClipPlayer final : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	void addClip(AnimationClip clip);
	bool hasClip(std::string_view name) const;
	/// Seconds; nullopt for an unknown clip.
	std::optional<float> clipLength(std::string_view name) const;

	/// Starts a clip from its beginning (sampled at once); false (with a warning) for an unknown clip.
	bool play(std::string_view name);
	void stop();
	bool isPlaying() const { return m_playing; }
	bool isPlaying(std::string_view name) const { return m_playing && m_current == name; }
	/// The clip last played (kept after it stops).
	const std::string& currentClip() const { return m_current; }

	/// Time in the current clip, seconds.
	float time() const { return m_time; }
	/// Moves the current clip to `seconds` without sampling (sample() applies it).
	void setTime(float seconds) { m_time = std::max(0.0f, seconds); }
	/// Makes `name` current at `seconds` without playing it.
	void setTime(std::string_view name, float seconds);
	/// Applies the current clip at the current time.
	void sample();

	/// Runs with the clip's name when a clip that does not loop reaches its end.
	UiEvent<const std::string&>& onClipEnded() { return m_onClipEnded; }

	/// Advances by `realSeconds`, capped at kMaxFrameStep.
	void step(float realSeconds);
	void update() override;

private:
	const AnimationClip* find(std::string_view name) const;

	std::vector<AnimationClip> m_clips;
	std::string m_current;
	float m_time = 0.0f;
	bool m_playing = false;
	UiEvent<const std::string&> m_onClipEnded;
};

} // namespace platform
