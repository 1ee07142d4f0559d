/*
 * Joins file, path and problem with colons, skipping an empty path.
 */
#include "platform/scenefile/content_error.h"

namespace platform {

std::string ContentError::text() const {
	std::string out = file;
	if (!path.empty()) {
		out += ": " + path;
	}
	return out + ": " + problem;
}

} // namespace platform
