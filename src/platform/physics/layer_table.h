#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A set of physics layers, bit i for layer i.
using LayerMask = std::uint32_t;
constexpr int kLayerCount = 32;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

/// The bit of one layer in [0, 32); 0 for an index out of range.
constexpr LayerMask layerBit(int layer) {
	return layer >= 0 && layer < kLayerCount ? (LayerMask{1} << layer) : LayerMask{0};
}

/// Named physics layers and which pairs of them make contacts (symmetric).
class LayerTable {
public:
	/// Only "Default" at 0; every pair collides.
	LayerTable();

	/// Parses the layer file format: {"layers": {"<index>": "<name>"}, "collisions": {"<name>": ["<name>", ...]}}.
	/// A pair collides when either side lists the other. Errors name `source` and the key and refuse the load.
	static std::optional<LayerTable> fromJson(std::string_view text, std::string_view source);
	/// Loads content/physics/layers.json.
	static std::optional<LayerTable> loadContent();

	// Names.
	/// The index of a named layer, or nullopt.
	std::optional<int> find(std::string_view name) const;
	/// The name of a layer; empty when unnamed or out of range.
	std::string_view name(int layer) const;
	/// The mask of the named layers; unknown names are logged and left out.
	LayerMask mask(std::initializer_list<std::string_view> names) const;

	// Collision matrix.
	/// Whether colliders on layers a and b make contacts; false for an index out of range.
	bool collides(int a, int b) const;
	/// The layers that `layer` collides with.
	LayerMask collisionMask(int layer) const;
	/// Names a layer (an empty name clears it); out-of-range indices are ignored with a log line.
	void setName(int layer, std::string name);
	/// Sets one symmetric matrix entry.
	void setCollides(int a, int b, bool collide);

private:
	std::array<std::string, kLayerCount> m_names;
	std::array<LayerMask, kLayerCount> m_matrix{};
};

} // namespace platform
