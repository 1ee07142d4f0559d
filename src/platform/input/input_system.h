#pragma once

#include "platform/input/input.h"
#include "platform/scene/world.h"

#include <functional>
#include <vector>

namespace platform {

/// The world's input: one per World (World::system<InputSystem>()). At FramePhase::Input it starts
/// the frame's input, lets every feeder (the window's events, an input script) write into it, and
/// turns the window's focus changes into World::applicationPause. Systems that read input in the
/// input phase (the interface) must be created after it.
class InputSystem final : public WorldSystem {
public:
	explicit InputSystem(World& world);

	Input& input() { return m_input; }
	const Input& input() const { return m_input; }

	/// Adds a source of events, called once per frame in the order added; returns its id.
	int addFeeder(std::function<void(Input&)> feeder);
	/// Removes a feeder by id (unknown ids are ignored).
	void removeFeeder(int id);

private:
	struct Feeder {
		int id = 0;
		std::function<void(Input&)> feed;
	};
	void frame();

	World& m_world;
	Input m_input;
	std::vector<Feeder> m_feeders;
	int m_nextFeeder = 1;
};

/// Short form: the input of the current world.
Input& input();

} // namespace platform
