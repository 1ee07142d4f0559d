#pragma once

#include "core/data/hub_links.h"
#include "platform/render/render_components.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <string>
#include <string_view>

/// A barrier that stands until the player reaches a level, with a world text saying which.
class ClosedWall : public platform::Component, public ClosedWallLink {
public:
	/// Removes the wall once `playerLevel` reaches levelRequired.
	void Check(std::int32_t playerLevel) override;
	/// The localised "Reach level x to unlock" with the level for x, in the current language's font.
	void UpdateText() override;

	void start() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	platform::Ref<platform::TextMesh> levelText;
	/// The holder of the text, turned to face the camera when rotateTextRuntime is set.
	platform::Ref<platform::Transform> canvasRect;
	std::int32_t levelRequired = 1;
	bool rotateTextRuntime = false;
	/// The text's renderer, taken when the wall starts.
	platform::Ref<platform::TextMesh> meshRenderer;
};

/// `text` with every standalone "x" (no ASCII letter or digit beside it) replaced by `value`, so that
/// words that contain the letter keep it.
std::string replaceStandaloneX(std::string_view text, std::string_view value);
