/*
 * Creates a uniquely named folder with mkdtemp, which fills in the X's in place, and ignores
 * errors when deleting it.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <string>

namespace testing_support {

TempDir::TempDir() {
	std::string pattern = (std::filesystem::temp_directory_path() / "zg-test-XXXXXX").string();
	if (mkdtemp(pattern.data()) == nullptr) {
		std::abort();
	}
	m_path = pattern;
}

TempDir::~TempDir() {
	std::error_code ec;
	std::filesystem::remove_all(m_path, ec);
}

} // namespace testing_support
