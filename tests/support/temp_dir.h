#pragma once

#include <filesystem>

namespace testing_support {

/// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
public:
	TempDir();
	~TempDir();
	TempDir(const TempDir&) = delete;
	TempDir& operator=(const TempDir&) = delete;
	const std::filesystem::path& path() const { return m_path; }

private:
	std::filesystem::path m_path;
};

} // namespace testing_support
