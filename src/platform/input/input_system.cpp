/*
 * Runs the world's input step: a hook on the input phase begins the frame, calls the feeders, then
 * passes pause and resume events to the world.
 */
#include "platform/input/input_system.h"

namespace platform {

Input& input() {
	return World::current().system<InputSystem>().input();
}

InputSystem::InputSystem(World& world) : m_world(world) {
	world.addPhaseHook(FramePhase::Input, [this] { frame(); });
}

int InputSystem::addFeeder(std::function<void(Input&)> feeder) {
	const int id = m_nextFeeder++;
	m_feeders.push_back({id, std::move(feeder)});
	return id;
}

void InputSystem::removeFeeder(int id) {
	std::erase_if(m_feeders, [id](const Feeder& f) { return f.id == id; });
}

void InputSystem::frame() {
	m_input.beginFrame();
	// Iterates over a copy, so a feeder may add or remove feeders while it runs; the change counts
	// from the next frame.
	const std::vector<Feeder> feeders = m_feeders;
	for (const Feeder& feeder : feeders) {
		feeder.feed(m_input);
	}
	const std::vector<AppEvent> events(m_input.appEvents().begin(), m_input.appEvents().end());
	for (const AppEvent event : events) {
		if (event == AppEvent::Pause || event == AppEvent::Resume) {
			m_world.applicationPause(event == AppEvent::Pause);
		}
	}
}

} // namespace platform
