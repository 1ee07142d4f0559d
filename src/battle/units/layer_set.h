#pragma once

#include "platform/physics/layer_table.h"
#include "platform/scenefile/field_codec.h"

#include <string>
#include <vector>

/// A set of physics layers as content names it: a list of layer names of physics/layers.json
/// (["Dazuzi", "Obstacle"]). Queries take its mask.
struct LayerSet {
	platform::LayerMask mask = 0;

	bool contains(int layer) const { return (mask & platform::layerBit(layer)) != 0; }
};

/// The named layers of content, read once per program; the default table when they cannot be read.
const platform::LayerTable& contentLayerTable();

template <> struct platform::FieldCodec<LayerSet> {
	static std::string typeName() { return "a list of layer names of physics/layers.json"; }
	static bool read(const nlohmann::json& node, LayerSet* out, FieldContext& ctx, const std::string& path) {
		if (!node.is_array()) {
			return ctx.fail(path, "must be a list of layer names, not " + detail::describeValue(node));
		}
		LayerSet set;
		for (std::size_t i = 0; i < node.size(); ++i) {
			const nlohmann::json& entry = node[i];
			const auto layer = entry.is_string() ? contentLayerTable().find(entry.get<std::string>()) : std::nullopt;
			if (!layer) {
				return ctx.fail(detail::indexPath(path, i),
								"names no layer of physics/layers.json: " + detail::describeValue(entry));
			}
			set.mask |= platform::layerBit(*layer);
		}
		if (out != nullptr) {
			*out = set;
		}
		return true;
	}
};
