#include "platform/storage/files.h"

#include "platform/base/log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;
namespace {

fs::path& dataFolderStore() {
	static fs::path folder;
	return folder;
}

fs::path& contentFolderStore() {
	static fs::path folder;
	return folder;
}

bool isSafeRelative(std::string_view relative) {
	if (relative.empty()) {
		return false;
	}
	const fs::path p(relative);
	if (p.is_absolute() || p.has_root_name()) {
		return false;
	}
	for (const auto& part : p) {
		if (part == "..") {
			return false;
		}
	}
	return true;
}

} // namespace

fs::path defaultDataFolder() {
	if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
		return fs::path(xdg) / "zombie-grumblers";
	}
	if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
		return fs::path(home) / ".local" / "share" / "zombie-grumblers";
	}
	return fs::temp_directory_path() / "zombie-grumblers";
}

const fs::path& dataFolder() {
	auto& folder = dataFolderStore();
	if (folder.empty()) {
		setDataFolder(defaultDataFolder());
	}
	return folder;
}

void setDataFolder(const fs::path& folder) {
	std::error_code ec;
	fs::create_directories(folder, ec);
	if (ec) {
		logError("cannot create data folder " + folder.string() + ": " + ec.message());
	}
	dataFolderStore() = folder;
}

const fs::path& contentFolder() {
	auto& folder = contentFolderStore();
	if (folder.empty()) {
#ifdef ZG_DEFAULT_CONTENT_DIR
		folder = fs::path(ZG_DEFAULT_CONTENT_DIR);
#else
		folder = fs::current_path() / "content";
#endif
	}
	return folder;
}

void setContentFolder(const fs::path& folder) {
	contentFolderStore() = folder;
}

bool writeFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
	std::error_code ec;
	if (path.has_parent_path()) {
		fs::create_directories(path.parent_path(), ec);
	}
	static thread_local std::mt19937_64 rng{std::random_device{}()};
	const fs::path temp = path.string() + ".tmp-" + std::to_string(rng() % 1000000000ULL);
	const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (fd < 0) {
		logError("cannot write " + path.string() + ": cannot create temporary file");
		return false;
	}
	std::size_t written = 0;
	bool ok = true;
	while (written < bytes.size()) {
		const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
		if (n <= 0) {
			ok = false;
			break;
		}
		written += static_cast<std::size_t>(n);
	}
	ok = ok && ::fsync(fd) == 0;
	ok = (::close(fd) == 0) && ok;
	if (ok) {
		fs::rename(temp, path, ec);
		ok = !ec;
	}
	if (!ok) {
		fs::remove(temp, ec);
		logError("cannot write " + path.string());
	}
	return ok;
}

bool writeFileAtomic(const fs::path& path, std::string_view text) {
	return writeFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> readTextFile(const fs::path& path) {
	std::ifstream in(path, std::ios::binary);
	if (!in) {
		return std::nullopt;
	}
	std::ostringstream out;
	out << in.rdbuf();
	if (in.bad()) {
		return std::nullopt;
	}
	return out.str();
}

std::optional<std::vector<std::uint8_t>> readBinaryFile(const fs::path& path) {
	auto text = readTextFile(path);
	if (!text) {
		return std::nullopt;
	}
	return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<fs::path> contentPath(std::string_view relative) {
	if (!isSafeRelative(relative)) {
		logWarning("refused content path \"" + std::string(relative) + "\"");
		return std::nullopt;
	}
	return contentFolder() / fs::path(relative);
}

std::optional<std::string> loadTextAsset(std::string_view name) {
	const auto path = contentPath("text/" + std::string(name) + ".txt");
	if (!path) {
		return std::nullopt;
	}
	return readTextFile(*path);
}

} // namespace platform
