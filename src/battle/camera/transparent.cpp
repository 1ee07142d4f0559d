#include "battle/camera/transparent.h"

#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

constexpr const char* kObstacleTag = "Obstacle";

/// The colour a fade can change, or nullptr for renderers that have none.
platform::Colour* fadableColour(platform::Drawable& renderer) {
	if (auto* box = dynamic_cast<platform::BoxRenderer*>(&renderer)) {
		return &box->colour;
	}
	if (auto* prism = dynamic_cast<platform::PrismRenderer*>(&renderer)) {
		return &prism->colour;
	}
	return nullptr;
}

/// The renderers of an obstacle that can fade: its own and its parts' (a house's walls and roof).
std::vector<platform::Drawable*> renderersOf(platform::GameObject& object) {
	std::vector<platform::Drawable*> found;
	for (platform::Drawable* drawable : object.getComponentsInChildren<platform::Drawable>()) {
		if (fadableColour(*drawable) != nullptr) {
			found.push_back(drawable);
		}
	}
	return found;
}

} // namespace

void Transparent::onTriggerEnter(platform::Collider& other) {
	platform::GameObject& object = other.gameObject();
	if (!object.compareTag(kObstacleTag)) {
		return;
	}
	objects.emplace_back(&object);
	for (platform::Drawable* renderer : renderersOf(object)) {
		SmoothRenderer(*renderer, 1.0f);
	}
}

void Transparent::onTriggerExit(platform::Collider& other) {
	platform::GameObject& object = other.gameObject();
	if (!object.compareTag(kObstacleTag)) {
		return;
	}
	const auto listed = std::find(objects.begin(), objects.end(), &object);
	if (listed != objects.end()) {
		objects.erase(listed);
	}
	if (ContainsObject(object)) {
		return;
	}
	for (platform::Drawable* renderer : renderersOf(object)) {
		SmoothRenderer(*renderer, transp);
	}
}

bool Transparent::ContainsObject(const platform::GameObject& object) const {
	return std::any_of(objects.begin(), objects.end(), [&](const auto& listed) { return listed == &object; });
}

void Transparent::SmoothRenderer(platform::Drawable& renderer, float startValue) {
	const platform::Colour* colour = fadableColour(renderer);
	if (colour == nullptr) {
		return;
	}
	// A new fade replaces the running one and goes on from what the renderer shows now.
	if (Fade* running = fadeOf(renderer)) {
		stopRoutine(running->routine);
	} else {
		m_fades.push_back(Fade{&renderer, *colour, 1.0f, {}});
	}
	const bool out = startValue == 1.0f;
	// The routine runs at once up to its first wait and may already have finished (and forgotten the fade).
	const platform::RoutineHandle routine = startRoutine(fade(&renderer, out));
	if (Fade* started = fadeOf(renderer)) {
		started->routine = routine;
	}
}

Transparent::Fade* Transparent::fadeOf(const platform::Drawable& renderer) {
	std::erase_if(m_fades, [](const Fade& f) { return !f.renderer; });
	const auto found =
		std::find_if(m_fades.begin(), m_fades.end(), [&](const Fade& f) { return f.renderer == &renderer; });
	return found != m_fades.end() ? &*found : nullptr;
}

platform::Routine Transparent::fade(platform::Ref<platform::Drawable> renderer, bool out) {
	while (platform::Drawable* drawable = renderer.get()) {
		Fade* state = fadeOf(*drawable);
		platform::Colour* colour = fadableColour(*drawable);
		if (state == nullptr || colour == nullptr) {
			co_return;
		}
		const float step = fadeSpeed * world().time().deltaTime();
		state->value = out ? std::max(state->value - step, transp) : std::min(state->value + step, 1.0f);
		*colour = state->original.withAlpha(state->original.a * state->value);
		if ((out && state->value <= transp) || (!out && state->value >= 1.0f)) {
			if (!out) {
				*colour = state->original;
				std::erase_if(m_fades, [&](const Fade& f) { return f.renderer == drawable; });
			}
			co_return;
		}
		co_await platform::NextFrame{};
	}
}

void Transparent::onDisable() {
	restoreAll();
}

void Transparent::restoreAll() {
	for (Fade& f : m_fades) {
		stopRoutine(f.routine);
		if (platform::Drawable* drawable = f.renderer.get()) {
			if (platform::Colour* colour = fadableColour(*drawable)) {
				*colour = f.original;
			}
		}
	}
	m_fades.clear();
	objects.clear();
}

namespace {

const platform::RegisterKind<Transparent> kTransparent("Transparent",
													   {platform::field("transp", &Transparent::transp),
														platform::field("fadeSpeed", &Transparent::fadeSpeed)});

} // namespace
