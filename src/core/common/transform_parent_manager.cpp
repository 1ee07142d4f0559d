/*
 * Registers TransformParentManager with the scene file kind registry during static initialisation,
 * pairing field names with the members they stand for.
 */
#include "core/common/transform_parent_manager.h"

#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

// The quoted names are separate from the C++ identifiers: renaming a member leaves its key
// unchanged.
const platform::RegisterKind<TransformParentManager>
	kTransformParentManager("TransformParentManager",
							{
								field("upgradePanelCams", &TransformParentManager::upgradePanelCams),
								field("heroes", &TransformParentManager::heroes),
								field("moneyBox", &TransformParentManager::moneyBox),
								field("zombies", &TransformParentManager::zombies),
								field("bullets", &TransformParentManager::bullets),
								field("fx", &TransformParentManager::fx),
								field("bossList", &TransformParentManager::bossList),
							});

} // namespace
