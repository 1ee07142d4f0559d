#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

/// What a clip track drives on its target object.
enum class ClipProperty {
	/// The object's active flag: on while the value is above 0.5.
	Active,
	AnchoredX,
	AnchoredY,
	/// Local scale in x and y together.
	Scale,
	ScaleX,
	ScaleY,
	/// Rotation about z, degrees counter-clockwise.
	RotationZ,
	/// The alpha of the object's CanvasGroup, or else of its graphic.
	Alpha
};

struct ClipKey {
	float time = 0.0f;
	float value = 0.0f;
};

/// One property of one object over time, linear between keys and held before the first and after the last.
struct ClipTrack {
	/// Slash-separated names below the animated object; empty for the object itself.
	std::string path;
	ClipProperty property = ClipProperty::Alpha;
	std::vector<ClipKey> keys;

	float valueAt(float time) const;
};

/// A named, keyframed animation of objects below its player.
struct AnimationClip {
	std::string name;
	/// Seconds, >= 0.
	float length = 0.0f;
	bool loop = false;
	std::vector<ClipTrack> tracks;

	/// Applies every track at `time` (wrapped when looping, else clamped to [0, length]) to objects under `root`.
	/// Tracks whose object is missing are skipped.
	void sample(GameObject& root, float time) const;
};

} // namespace platform
