#include "platform/render/render_system.h"

#include "platform/render/camera_components.h"
#include "platform/render/render.h"

#include <algorithm>

namespace platform {

RenderSystem& renderSystem() {
	return World::current().system<RenderSystem>();
}

void Drawable::onEnable() {
	world().system<RenderSystem>().registerDrawable(*this);
}

void Drawable::onDisable() {
	// The system drops the entry when it next draws; a new enable registers afresh.
	m_registration = 0;
}

RenderSystem::RenderSystem(World& world) : m_world(world) {
	m_lastCamera.configure(loadCameraSettings(), Vec3(0.0f));
	world.addPhaseHook(FramePhase::Render, [this] { render(); });
}

int RenderSystem::addOverlay(std::function<void(Renderer&)> drawer) {
	const int id = m_nextOverlay++;
	m_overlays.push_back({id, std::move(drawer)});
	return id;
}

void RenderSystem::removeOverlay(int id) {
	std::erase_if(m_overlays, [id](const Overlay& o) { return o.id == id; });
}

const EffectLibrary& RenderSystem::effects() {
	if (!m_effects) {
		m_effects = EffectLibrary::load();
	}
	return *m_effects;
}

void RenderSystem::registerDrawable(Drawable& drawable) {
	if (drawable.m_registration != 0) {
		return;
	}
	drawable.m_registration = m_nextRegistration++;
	m_drawables.push_back({Ref<Drawable>(&drawable), drawable.m_registration});
}

void RenderSystem::render() {
	// Without a renderer nothing is drawn: stale entries are dropped only once they could outnumber the
	// live ones, which keeps the list small at a fraction of the cost of a pass every frame.
	if (m_renderer != nullptr || m_drawables.size() >= 2 * m_liveAfterPrune + kPruneSlack) {
		std::erase_if(m_drawables, [](const Entry& e) {
			const Drawable* d = e.drawable.get();
			return d == nullptr || d->m_registration != e.registration;
		});
		m_liveAfterPrune = m_drawables.size();
	}
	if (m_renderer == nullptr) {
		return;
	}
	Renderer& renderer = *m_renderer;
	const glm::ivec2 size = renderer.outputSize();
	if (CameraComponent* main = CameraComponent::main(m_world)) {
		main->setViewportSize(size.x, size.y);
		m_lastCamera = main->camera();
	} else {
		m_lastCamera.setViewportSize(size.x, size.y);
	}
	renderer.beginFrame(m_lastCamera);
	// Indexing by count: a draw never adds drawables, but stay safe if one does.
	const std::size_t count = m_drawables.size();
	for (std::size_t i = 0; i < count; ++i) {
		const Drawable* d = m_drawables[i].drawable.get();
		if (d != nullptr && d->isActiveAndEnabled()) {
			d->draw(renderer);
		}
	}
	renderer.endWorld();
	// A copy, so that an overlay may add or remove overlays while they run.
	const std::vector<Overlay> overlays = m_overlays;
	for (const Overlay& overlay : overlays) {
		overlay.drawer(renderer);
	}
}

} // namespace platform
