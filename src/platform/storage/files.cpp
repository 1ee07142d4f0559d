/*
 * Finds the data and content folders and reads and writes whole files through POSIX descriptors.
 * Reads share one routine that enforces a size limit; the text and binary variants differ only in
 * their container. Writes go to a temporary file beside the target, which is flushed and then
 * renamed over it, so a reader meets either the old or the new content. Temporaries left by an
 * interrupted write are recognised by their name. The two folders and the sync observer are
 * process-wide and have no locking.
 */
#include "platform/storage/files.h"

#include "platform/base/log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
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

// Judges only the path's spelling, so "text/../a.txt" is refused although it would stay inside the
// folder.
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

constexpr std::string_view kTemporaryMark = ".tmp-";

SyncObserver& syncObserverStore() {
	static SyncObserver observer;
	return observer;
}

bool syncDescriptor(int fd, const fs::path& path) {
	if (::fsync(fd) != 0) {
		return false;
	}
	// The observer hears only of flushes that succeeded.
	if (const auto& observer = syncObserverStore()) {
		observer(path);
	}
	return true;
}

// The rename lives in the folder's own entries, which need a flush of their own to survive a power cut.
bool syncFolder(const fs::path& folder) {
	const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0) {
		return false;
	}
	const bool ok = syncDescriptor(fd, folder);
	::close(fd);
	return ok;
}

// Wants a non-empty name, the mark, then digits only: "save.json.tmp-42" is a leftover, ".tmp-42"
// and "save.tmp-4a" are not. Searching from the end lets a target whose own name holds the mark
// still match.
bool isLeftoverTemporary(const std::string& name) {
	const auto mark = name.rfind(kTemporaryMark);
	if (mark == std::string::npos || mark == 0) {
		return false;
	}
	const auto digits = std::string_view(name).substr(mark + kTemporaryMark.size());
	return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string systemError(int code) {
	return std::strerror(code);
}

// Reads the whole of an open descriptor, refusing more than `maxBytes`.
template <class Content> FileRead<Content> readDescriptor(int fd, const fs::path& path, std::size_t maxBytes) {
	FileRead<Content> result;
	struct stat info {};
	if (::fstat(fd, &info) != 0) {
		result.error = "cannot read " + path.string() + ": " + systemError(errno);
		return result;
	}
	if (S_ISDIR(info.st_mode)) {
		result.error = "cannot read " + path.string() + ": it is a folder, not a file";
		return result;
	}
	const auto tooLarge = [&] {
		return "cannot read " + path.string() + ": it is larger than " + std::to_string(maxBytes) + " bytes";
	};
	const bool sized = S_ISREG(info.st_mode);
	if (sized && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
		result.error = tooLarge();
		return result;
	}
	if (!sized) {
		// Opened without blocking so that a pipe with no writer cannot hang the open; reads may wait.
		const int flags = ::fcntl(fd, F_GETFL);
		if (flags >= 0) {
			::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
		}
	}
	Content content;
	// A regular file is read in one piece of its size; anything else in steps, never past the limit.
	const auto size = static_cast<std::size_t>(info.st_size);
	// An empty regular file gets a buffer of size 0, so its first read goes straight to the
	// one-byte probe.
	content.resize(sized ? size : std::min<std::size_t>(maxBytes, 64 * 1024));
	std::size_t length = 0;
	while (true) {
		// A regular file read to its size is whole (files of size 0, such as those of /proc, are read on).
		if (sized && size > 0 && length == size) {
			break;
		}
		char* const into = length < content.size() ? reinterpret_cast<char*>(content.data()) + length : nullptr;
		char probe = 0;
		// Once the buffer is full one byte more tells whether there is more: a file that grew, or a device.
		const ssize_t n = into != nullptr ? ::read(fd, into, content.size() - length) : ::read(fd, &probe, 1);
		// A signal arrived before any data did, so the read is simply repeated.
		if (n < 0 && errno == EINTR) {
			continue;
		}
		if (n < 0) {
			result.error = "cannot read " + path.string() + ": " + systemError(errno);
			return result;
		}
		if (n == 0) {
			break;
		}
		if (into == nullptr) {
			if (length >= maxBytes) {
				result.error = tooLarge();
				return result;
			}
			// Doubles the buffer, with a floor of 4096 and the limit as ceiling: 0 grows to 4096,
			// 65536 to 131072 if the limit allows. As length is below the limit here, there is
			// room for the probe byte, which has already been consumed from the descriptor and
			// must be stored.
			content.resize(std::min(maxBytes, std::max<std::size_t>(content.size() * 2, 4096)));
			content[length] = static_cast<typename Content::value_type>(probe);
		}
		length += static_cast<std::size_t>(n);
	}
	// Cuts off the unused tail of a buffer that was larger than what arrived.
	content.resize(length);
	result.content = std::move(content);
	return result;
}

template <class Content> FileRead<Content> readWhole(const fs::path& path, std::size_t maxBytes) {
	const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
	if (fd < 0) {
		FileRead<Content> result;
		result.error = "cannot read " + path.string() + ": " + systemError(errno);
		return result;
	}
	auto result = readDescriptor<Content>(fd, path, maxBytes);
	::close(fd);
	return result;
}

} // namespace

fs::path defaultDataFolder() {
	// Only an absolute XDG_DATA_HOME counts; a relative one falls through to HOME.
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
		// This fills the same static that `folder` refers to, so the reference is valid for the
		// return below.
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
	// An empty path brings the default back at the next contentFolder() call.
	contentFolderStore() = folder;
}

std::optional<std::string> checkWritableFolder(const fs::path& folder) {
	std::error_code ec;
	fs::create_directories(folder, ec);
	if (ec) {
		return "the folder " + folder.string() + " cannot be created: " + ec.message();
	}
	if (!fs::is_directory(folder, ec)) {
		return "the folder " + folder.string() + " is not a folder";
	}
	// Only making a file tells for sure: permissions, read-only mounts and full disks all show here.
	const fs::path probe = folder / (".write-check-" + std::to_string(::getpid()));
	// The process id keeps running instances from sharing a probe name, and O_EXCL refuses a file
	// that already exists, so the removal below deletes only what this call made.
	const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd < 0) {
		return "the folder " + folder.string() + " cannot be written: " + systemError(errno);
	}
	// A full disk may still allow an empty file, so one byte is written too.
	const bool written = ::write(fd, "x", 1) == 1;
	::close(fd);
	fs::remove(probe, ec);
	if (!written) {
		return "the folder " + folder.string() + " cannot be written: no space left";
	}
	return std::nullopt;
}

SyncObserver setSyncObserver(SyncObserver observer) {
	SyncObserver previous = std::move(syncObserverStore());
	syncObserverStore() = std::move(observer);
	return previous;
}

std::size_t removeLeftoverTemporaries(const fs::path& folder) {
	std::size_t removed = 0;
	std::error_code ec;
	// Errors do not throw: a folder that cannot be opened gives 0, and a failure part-way ends the
	// loop with the count so far.
	for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
		const fs::path& entry = it->path();
		// Kept apart from `ec`, where an error about one entry would end the whole loop.
		std::error_code typeEc;
		if (!it->is_regular_file(typeEc) || !isLeftoverTemporary(entry.filename().string())) {
			continue;
		}
		std::error_code removeEc;
		if (fs::remove(entry, removeEc)) {
			logInfo("removed " + entry.string() + ", left by a write that did not finish");
			++removed;
		}
	}
	return removed;
}

bool writeFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
	std::error_code ec;
	if (path.has_parent_path()) {
		fs::create_directories(path.parent_path(), ec);
	}
	static thread_local std::mt19937_64 rng{std::random_device{}()};
	// The temporary sits beside the target because a rename is atomic only within one filesystem.
	// "save.json" becomes something like "save.json.tmp-1234", the form isLeftoverTemporary()
	// looks for.
	const fs::path temp = path.string() + std::string(kTemporaryMark) + std::to_string(rng() % 1000000000ULL);
	const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (fd < 0) {
		logError("cannot write " + path.string() + ": cannot create temporary file");
		return false;
	}
	std::size_t written = 0;
	bool ok = true;
	// write() may take only part of the bytes, so the rest is offered again.
	while (written < bytes.size()) {
		const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
		if (n <= 0) {
			ok = false;
			break;
		}
		written += static_cast<std::size_t>(n);
	}
	// The data must reach the disk before the rename, or a power cut could leave the target's name
	// on incomplete content.
	ok = ok && syncDescriptor(fd, temp);
	// close() stands on the left so that it runs even after an earlier failure, which && would
	// otherwise skip.
	ok = (::close(fd) == 0) && ok;
	if (ok) {
		fs::rename(temp, path, ec);
		ok = !ec;
	}
	if (!ok) {
		fs::remove(temp, ec);
		logError("cannot write " + path.string());
		return false;
	}
	if (!syncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."))) {
		// The file is complete under its new name; only a power cut could still lose the name.
		logWarning("cannot flush the folder of " + path.string());
	}
	return true;
}

bool writeFileAtomic(const fs::path& path, std::string_view text) {
	return writeFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

FileRead<std::string> readText(const fs::path& path, std::size_t maxBytes) {
	return readWhole<std::string>(path, maxBytes);
}

FileRead<std::vector<std::uint8_t>> readBytes(const fs::path& path, std::size_t maxBytes) {
	return readWhole<std::vector<std::uint8_t>>(path, maxBytes);
}

std::optional<std::string> readTextFile(const fs::path& path, std::size_t maxBytes) {
	// Drops the error text; readText() keeps it for callers that report the reason.
	return readText(path, maxBytes).content;
}

std::optional<std::vector<std::uint8_t>> readBinaryFile(const fs::path& path, std::size_t maxBytes) {
	return readBytes(path, maxBytes).content;
}

std::optional<fs::path> contentPath(std::string_view relative) {
	if (!isSafeRelative(relative)) {
		logWarning("refused content path \"" + std::string(relative) + "\"");
		return std::nullopt;
	}
	return contentFolder() / fs::path(relative);
}

std::optional<std::string> loadTextAsset(std::string_view name) {
	// "intro" becomes "text/intro.txt"; the name is joined first, so that contentPath() checks the
	// whole path.
	const auto path = contentPath("text/" + std::string(name) + ".txt");
	if (!path) {
		return std::nullopt;
	}
	return readTextFile(*path);
}

} // namespace platform
