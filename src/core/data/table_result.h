#pragma once

#include "platform/base/expected.h"

#include <string>

/// One content error in a game table: which table, which line and which cell (both counted from 1;
/// 0 when the problem is the table as a whole or the whole line).
struct TableError {
	std::string table;
	int line = 0;
	int cell = 0;
	std::string problem;
	/// False only for the errors the start-up reports and then goes on without the table's values
	/// (the zombie table with a line count that does not match its templates).
	bool stopsStart = true;

	/// e.g. "table 'survivorLevels' line 3 cell 7: not a whole number: \"1x\"".
	std::string text() const;
};

/// Either a fully read table or the one error that stopped the read; never a half-read table.
template <class T> using TableResult = platform::Expected<T, TableError>;
