/*
 * The first call loads the table and later calls share it, so a failed load is not retried.
 */
#include "battle/units/layer_set.h"

const platform::LayerTable& contentLayerTable() {
	static const platform::LayerTable table = platform::LayerTable::loadContent().value_or(platform::LayerTable());
	return table;
}
