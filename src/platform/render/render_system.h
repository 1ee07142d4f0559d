#pragma once

// Drawing the world from its components: every enabled Drawable on an active object adds its shapes
// each frame, seen through the main CameraComponent, then the registered overlays (the interface)
// draw above it. The renderer comes from the driver (a window's or an off-screen one).

#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Renderer;

/// A component that draws something in the world. Derived classes that override onEnable or
/// onDisable call these first.
class Drawable : public Component {
public:
	/// Adds this frame's shapes; the RenderSystem calls it for active, enabled drawables.
	virtual void draw(Renderer& renderer) const = 0;

	void onEnable() override;
	void onDisable() override;

private:
	friend class RenderSystem;
	std::uint64_t m_registration = 0;
};

/// The world's drawing: one per World (World::system<RenderSystem>()). Draws at FramePhase::Render.
class RenderSystem final : public WorldSystem {
public:
	explicit RenderSystem(World& world);

	/// Where frames are drawn; nullptr draws nothing. The renderer must outlive its use here (set
	/// nullptr before it goes).
	void setRenderer(Renderer* renderer) { m_renderer = renderer; }
	Renderer* renderer() const { return m_renderer; }

	/// Adds a drawer that runs after the world each frame, in the order added; returns its id.
	int addOverlay(std::function<void(Renderer&)> drawer);
	/// Removes an overlay by id (unknown ids are ignored).
	void removeOverlay(int id);

	/// Draws one frame now: the world through the main camera, then the overlays. The render phase calls it.
	void render();
	/// The camera of the last drawn frame (the main camera's, or the tuned default view of the origin).
	const Camera& lastCamera() const { return m_lastCamera; }

	/// The named effects of content, read once per world.
	const EffectLibrary& effects();

	// Called by Drawable.
	void registerDrawable(Drawable& drawable);

private:
	struct Entry {
		Ref<Drawable> drawable;
		std::uint64_t registration = 0;
	};
	struct Overlay {
		int id = 0;
		std::function<void(Renderer&)> drawer;
	};

	/// Entries beyond twice the live ones that an undrawn world lets pile up before it drops them.
	static constexpr std::size_t kPruneSlack = 256;

	World& m_world;
	Renderer* m_renderer = nullptr;
	std::vector<Entry> m_drawables;
	std::size_t m_liveAfterPrune = 0;
	std::vector<Overlay> m_overlays;
	int m_nextOverlay = 1;
	std::uint64_t m_nextRegistration = 1;
	Camera m_lastCamera;
	std::optional<EffectLibrary> m_effects;
};

/// Short form: the drawing of the current world.
RenderSystem& renderSystem();

} // namespace platform
