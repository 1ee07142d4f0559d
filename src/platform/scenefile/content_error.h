#pragma once

#include "platform/base/expected.h"

#include <string>

namespace platform {

/// One error in a content file: the file, where inside it (a path of keys, indices and object names,
/// e.g. "objects[2] House/components[0] Collider/size") and what is wrong.
struct ContentError {
	std::string file;
	std::string path;
	std::string problem;

	/// e.g. "scenes/World1.json: objects[2] House/components[0] Collider/size: must be [x, y, z]".
	std::string text() const;
};

/// A value read from content, or the one error that stopped the read.
template <class T> using ContentResult = Expected<T, ContentError>;

} // namespace platform
