#pragma once

// Every service a world uses sits in one slot of that world: the local stand-in, made on first use by the
// interface's `makeLocalClient` overload, unless a test (or a developer setting) installs another client
// first. A client lives as long as its world, or until another one is installed. Every stand-in answers on
// a later frame through the world's main-thread queue, never inside the call that asked.

#include "platform/scene/world.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

/// The world's client of one outside service (`Interface` is its abstract base).
template <class Interface> class ServiceSlot final : public WorldSystem {
public:
	explicit ServiceSlot(World& world) : m_world(world) {}

	/// The installed client, else the local stand-in, made now.
	Interface& client() {
		if (!m_client) {
			m_client = makeLocalClient(m_world, std::type_identity<Interface>{});
		}
		return *m_client;
	}
	/// Replaces the client; the old one is destroyed at once (its pending answers are dropped).
	void install(std::unique_ptr<Interface> client) { m_client = std::move(client); }

private:
	World& m_world;
	std::unique_ptr<Interface> m_client;
};

/// The client of `Interface` in `world`.
template <class Interface> Interface& service(World& world) {
	return world.system<ServiceSlot<Interface>>().client();
}

/// Puts `client` in `world`'s slot for `Interface` (tests install their fakes this way).
template <class Interface> void installService(World& world, std::unique_ptr<Interface> client) {
	world.system<ServiceSlot<Interface>>().install(std::move(client));
}

} // namespace platform
