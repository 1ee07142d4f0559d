/*
 * Holds up to 32 named physics layers and a symmetric matrix of the pairs that collide, one 32-bit
 * row per layer. fromJson fills a table from text in two passes, names first, because the
 * collision lists refer to layers by name; loadContent feeds it the content file. Lookups answer
 * an index out of range with an empty or false value, while the setters log and ignore it.
 * setCollides writes both mirrored entries, which is what lets collides read a single row.
 */
#include "platform/physics/layer_table.h"

#include "platform/base/log.h"
#include "platform/storage/files.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace platform {

namespace {

bool validLayer(int layer) {
	return layer >= 0 && layer < kLayerCount;
}

void logContentError(std::string_view source, std::string_view key, std::string_view what) {
	logError(std::string(source) + ": " + std::string(key) + ": " + std::string(what));
}

} // namespace

// The other 31 names stay empty, yet their rows are full too, so unnamed layers also collide with
// everything.
LayerTable::LayerTable() {
	m_names[0] = "Default";
	m_matrix.fill(kAllLayers);
}

std::optional<LayerTable> LayerTable::fromJson(std::string_view text, std::string_view source) {
	// The last argument turns exceptions off: malformed text comes back as a discarded value,
	// which the next test catches.
	const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
	if (root.is_discarded() || !root.is_object()) {
		logContentError(source, "(file)", "not a JSON object");
		return std::nullopt;
	}
	const auto layers = root.find("layers");
	const auto collisions = root.find("collisions");
	if (layers == root.end() || !layers->is_object() || collisions == root.end() || !collisions->is_object()) {
		logContentError(source, "(file)", "needs the objects \"layers\" and \"collisions\"");
		return std::nullopt;
	}

	// The constructor's defaults are undone first; otherwise "Default" would hold index 0 and
	// pairs the file does not list would collide.
	LayerTable table;
	table.m_names.fill(std::string());
	table.m_matrix.fill(0);
	for (const auto& [key, value] : layers->items()) {
		int index = -1;
		const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
		// from_chars stops at the first character that is not part of a number, so the end test is
		// what refuses "3a". "-1" and "32" parse whole and fail in validLayer.
		if (error != std::errc() || end != key.data() + key.size() || !validLayer(index)) {
			logContentError(source, "layers." + key, "the key must be a layer index in [0, 32)");
			return std::nullopt;
		}
		if (!value.is_string() || value.get<std::string>().empty()) {
			logContentError(source, "layers." + key, "the name must be a non-empty string");
			return std::nullopt;
		}
		const std::string name = value.get<std::string>();
		// Names must be unique because the collision lists are resolved through find, which
		// returns the first match.
		if (table.find(name)) {
			logContentError(source, "layers." + key, "the name \"" + name + "\" is used twice");
			return std::nullopt;
		}
		table.m_names[static_cast<std::size_t>(index)] = name;
	}

	// Listing a pair from both sides sets the same bits twice, which changes nothing. A layer that
	// is neither a key here nor in another layer's list collides with nothing.
	for (const auto& [name, others] : collisions->items()) {
		const std::optional<int> a = table.find(name);
		if (!a) {
			logContentError(source, "collisions." + name, "no such layer");
			return std::nullopt;
		}
		if (!others.is_array()) {
			logContentError(source, "collisions." + name, "must be a list of layer names");
			return std::nullopt;
		}
		for (const nlohmann::json& other : others) {
			// An entry that is not a string becomes nullopt and is reported like an unknown name;
			// dump() prints it as it stands in the JSON.
			const std::optional<int> b = other.is_string() ? table.find(other.get<std::string>()) : std::nullopt;
			if (!b) {
				logContentError(source, "collisions." + name, "lists an unknown layer " + other.dump());
				return std::nullopt;
			}
			table.setCollides(*a, *b, true);
		}
	}
	return table;
}

std::optional<LayerTable> LayerTable::loadContent() {
	constexpr std::string_view kRelativePath = "physics/layers.json";
	const std::optional<std::filesystem::path> path = contentPath(kRelativePath);
	const std::optional<std::string> text = path ? readTextFile(*path) : std::nullopt;
	if (!text) {
		logContentError(kRelativePath, "(file)", "missing or unreadable");
		return std::nullopt;
	}
	return fromJson(*text, kRelativePath);
}

std::optional<int> LayerTable::find(std::string_view name) const {
	// Unnamed slots hold empty strings, so without this test an empty name would match the first
	// of them.
	if (name.empty()) {
		return std::nullopt;
	}
	for (int i = 0; i < kLayerCount; ++i) {
		if (m_names[static_cast<std::size_t>(i)] == name) {
			return i;
		}
	}
	return std::nullopt;
}

std::string_view LayerTable::name(int layer) const {
	// The view points into m_names, so it must not be kept past a setName on that layer or the end
	// of the table.
	return validLayer(layer) ? std::string_view(m_names[static_cast<std::size_t>(layer)]) : std::string_view();
}

LayerMask LayerTable::mask(std::initializer_list<std::string_view> names) const {
	LayerMask result = 0;
	for (const std::string_view name : names) {
		if (const std::optional<int> layer = find(name)) {
			result |= layerBit(*layer);
		} else {
			logWarning("Physics layer mask: unknown layer \"" + std::string(name) + "\" left out");
		}
	}
	return result;
}

bool LayerTable::collides(int a, int b) const {
	return validLayer(a) && validLayer(b) && (m_matrix[static_cast<std::size_t>(a)] & layerBit(b)) != 0;
}

LayerMask LayerTable::collisionMask(int layer) const {
	return validLayer(layer) ? m_matrix[static_cast<std::size_t>(layer)] : LayerMask{0};
}

// Uniqueness is not checked here as it is in fromJson; with two equal names, find returns the
// lower index.
void LayerTable::setName(int layer, std::string name) {
	if (!validLayer(layer)) {
		logWarning("LayerTable::setName: layer index out of range, ignored");
		return;
	}
	m_names[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerTable::setCollides(int a, int b, bool collide) {
	if (!validLayer(a) || !validLayer(b)) {
		logWarning("LayerTable::setCollides: layer index out of range, ignored");
		return;
	}
	auto& rowA = m_matrix[static_cast<std::size_t>(a)];
	auto& rowB = m_matrix[static_cast<std::size_t>(b)];
	// For layers 1 and 3, row 1 gets bit 3 (0x8) and row 3 gets bit 1 (0x2). When a equals b, both
	// references are the same row and the bit is set twice.
	if (collide) {
		rowA |= layerBit(b);
		rowB |= layerBit(a);
	} else {
		rowA &= ~layerBit(b);
		rowB &= ~layerBit(a);
	}
}

} // namespace platform
