/*
 * Shows an amount in the world in one of two looks and takes it away again. A start call places
 * the words through placeText and sets m_look, which is what lets update do its work. From then on
 * update moves the object up frame by frame, lowers color.a and passes it to the mesh through
 * applyAlpha. In the boss look the fade also waits for popIn to raise m_holding and for m_holdLeft
 * to run out. At alpha 0 the object is destroyed.
 */
#include "ui/hud/floating_text.h"

#include "core/sound/sound_field.h"
#include "core/sound/sound_manager.h"
#include "platform/render/render_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<FloatingText> kFloatingText("FloatingText",
														 {
															 field("textMesh", &FloatingText::textMesh),
															 field("coinSprite", &FloatingText::coinSprite),
															 field("appearanceSound", &FloatingText::appearanceSound),
															 field("color", &FloatingText::color),
															 field("tiltDegrees", &FloatingText::tiltDegrees),
															 field("baseTextHeight", &FloatingText::baseTextHeight),
															 field("baseRiseSpeed", &FloatingText::baseRiseSpeed),
															 field("baseFadeSpeed", &FloatingText::baseFadeSpeed),
															 field("bossTextHeight", &FloatingText::bossTextHeight),
															 field("bossRiseSpeed", &FloatingText::bossRiseSpeed),
															 field("bossFadeSpeed", &FloatingText::bossFadeSpeed),
															 field("bossPopSeconds", &FloatingText::bossPopSeconds),
															 field("bossHoldSeconds", &FloatingText::bossHoldSeconds),
														 });

} // namespace

void FloatingText::StartBaseAnimation(const std::string& words) {
	placeText(words, baseTextHeight);
	if (SoundManager* sounds = SoundManager::Instance()) {
		sounds->PlaySound(appearanceSound, -1.0f);
	}
	m_look = Look::Base;
}

void FloatingText::StartBossAnimation(const std::string& words) {
	placeText(words, bossTextHeight);
	m_look = Look::Boss;
	// Keeps update from fading the text until popIn has restored the scale and set the hold time.
	m_holding = false;
	startRoutine(popIn());
}

void FloatingText::placeText(const std::string& words, float height) {
	if (platform::TextMesh* mesh = textMesh.get()) {
		mesh->text = words;
		platform::Transform& place = mesh->transform();
		// A mesh on this very object must not have its transform set, since that would move the
		// whole text away from where it was spawned. It is raised by its drawing offset instead,
		// and no tilt is applied.
		if (&place != &transform()) {
			place.setLocalPosition(platform::Vec3(0.0f, height, 0.0f));
			place.setLocalRotation(platform::fromEulerDegrees(platform::Vec3(tiltDegrees, 0.0f, 0.0f)));
		} else {
			mesh->offset = platform::Vec3(0.0f, height, 0.0f);
		}
	}
	applyAlpha();
}

platform::Routine FloatingText::popIn() {
	// Read before the scale goes to 0, so the text comes back at the size its object was given.
	const platform::Vec3 scale = transform().localScale();
	transform().setLocalScale(platform::Vec3(0.0f));
	co_await platform::WaitSeconds{bossPopSeconds};
	transform().setLocalScale(scale);
	m_holdLeft = bossHoldSeconds;
	m_holding = true;
}

void FloatingText::update() {
	if (m_look == Look::None) {
		return;
	}
	const float dt = world().time().deltaTime();
	const bool boss = m_look == Look::Boss;
	// The boss text rises during the pop-in and the hold too, not just while it fades.
	transform().translate(platform::Vec3(0.0f, (boss ? bossRiseSpeed : baseRiseSpeed) * dt, 0.0f));
	if (!boss) {
		color.a -= baseFadeSpeed * dt;
		if (platform::PrismRenderer* coin = coinSprite.get()) {
			coin->colour.a = std::max(coin->colour.a - baseFadeSpeed * dt, 0.0f);
		}
	} else if (m_holding) {
		// The frame that uses up the hold only counts down; fading starts on the next one. With a
		// fade speed of 0.5, alpha then takes about 2 seconds to go from 1 to 0.
		if (m_holdLeft > 0.0f) {
			m_holdLeft -= dt;
		} else {
			color.a -= bossFadeSpeed * dt;
			if (platform::PrismRenderer* coin = coinSprite.get()) {
				coin->colour = color;
			}
		}
	}
	applyAlpha();
	if (color.a <= 0.0f) {
		// With the look cleared, a further update returns at once and does not destroy the object
		// again.
		m_look = Look::None;
		world().destroy(gameObject());
	}
}

void FloatingText::applyAlpha() {
	if (platform::TextMesh* mesh = textMesh.get()) {
		// The mesh gets its colour at full alpha and the fade through its separate alpha value,
		// clamped because color.a can fall below 0 on the last frame.
		platform::Colour opaque = color;
		opaque.a = 1.0f;
		mesh->colour = opaque;
		mesh->alpha = std::clamp(color.a, 0.0f, 1.0f);
	}
}
