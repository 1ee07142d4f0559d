/*
 * Builds the one-line message of a table error, leaving out a line or cell of 0.
 */
#include "core/data/table_result.h"

std::string TableError::text() const {
	std::string out = "table '" + table + "'";
	if (line > 0) {
		out += " line " + std::to_string(line);
	}
	if (cell > 0) {
		out += " cell " + std::to_string(cell);
	}
	return out + ": " + problem;
}
