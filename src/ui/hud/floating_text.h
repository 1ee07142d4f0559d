#pragma once

#include "core/data/hub_links.h"
#include "platform/audio/audio.h"
#include "platform/base/colour.h"
#include "platform/scene/object.h"

#include <memory>
#include <string>

namespace platform {
class PrismRenderer;
class TextMesh;
} // namespace platform

/// A reward amount rising and fading in the world above a picked-up coin or box (the base look) or a
/// damaged boss (the boss look: it pops in, holds, then fades). It destroys its object once faded.
class FloatingText : public platform::Component, public FloatingTextLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void update() override;

	void StartBaseAnimation(const std::string& words) override;
	void StartBossAnimation(const std::string& words) override;

	platform::Ref<platform::TextMesh> textMesh;
	/// The coin beside the amount.
	platform::Ref<platform::PrismRenderer> coinSprite;
	platform::AudioClip appearanceSound;
	/// The working colour; its alpha is the text's.
	platform::Colour color{1.0f, 0.85f, 0.2f, 1.0f};

	// Tunes of the two looks.
	/// Both: the text's tilt about x, degrees.
	float tiltDegrees = 57.0f;
	float baseTextHeight = 1.5f;
	float baseRiseSpeed = 3.0f;
	float baseFadeSpeed = 1.0f;
	float bossTextHeight = 2.3f;
	float bossRiseSpeed = 1.5f;
	float bossFadeSpeed = 0.5f;
	/// Seconds at scale 0 before the boss text pops in, and then seconds it holds before fading.
	float bossPopSeconds = 0.45f;
	float bossHoldSeconds = 1.2f;

private:
	enum class Look { None, Base, Boss };
	void placeText(const std::string& words, float height);
	void applyAlpha();
	platform::Routine popIn();

	Look m_look = Look::None;
	/// Seconds the boss text still holds before fading; it fades only after the pop-in started it.
	float m_holdLeft = 0.0f;
	bool m_holding = false;
};
