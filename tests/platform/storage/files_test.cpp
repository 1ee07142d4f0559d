/*
 * Checks file access against a real temporary folder: reads with a size limit, atomic replacement,
 * removal of leftover temporaries, the test for a writable folder, and the bounds on content
 * names. Reads return either content or an error that names the file. Writes go to a temporary
 * file beside the target, which is flushed and renamed over it before the folder is flushed. Some
 * cases rely on Linux paths such as /proc and /dev/zero.
 */
#include "platform/storage/files.h"

#include "support/log_recorder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;

namespace {

class FilesTest : public testing::Test {
protected:
	fs::path path(const char* name) const { return dir.path() / name; }
	// The stream is a temporary, so the file is flushed and closed by the end of the statement and
	// can be read at once.
	void write(const char* name, const std::string& text) const { std::ofstream(path(name)) << text; }

	testing_support::TempDir dir;
	testing_support::LogRecorder log;
};

TEST_F(FilesTest, WholeFileReadsRefuseFoldersAndAnythingPastTheirLimit) {
	write("exact.txt", std::string(100, 'a'));
	// The limit is inclusive: 100 bytes pass with a limit of 100, and 101 do not.
	EXPECT_EQ(readText(path("exact.txt"), 100).content, std::string(100, 'a')) << "a file of exactly the limit";
	write("over.txt", std::string(101, 'a'));
	fs::create_directory(path("folder"));
	struct Case {
		fs::path file;
		std::size_t limit;
		const char* error; // nullptr when the read succeeds
	};
	const Case cases[] = {
		{path("exact.txt"), 100, nullptr},
		// The system's files tell a size of 0 and are read on to their end.
		{"/proc/self/status", kMaxReadBytes, nullptr},
		{path("over.txt"), 100, "larger than 100 bytes"},
		{path("folder"), kMaxReadBytes, "is a folder"},
		{path("missing.txt"), kMaxReadBytes, "cannot read"},
		// A device without end: read no further than the limit.
		{"/dev/zero", 1 << 20, "larger than 1048576 bytes"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.file.string());
		const auto read = readText(c.file, c.limit);
		if (c.error == nullptr) {
			ASSERT_TRUE(read.content) << read.error;
			// This is what catches a reader that trusts the reported size of 0 for the /proc file.
			EXPECT_FALSE(read.content->empty());
			EXPECT_LE(read.content->size(), c.limit);
			continue;
		}
		EXPECT_FALSE(read.content);
		// The error must give the reason and also name the file.
		EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
		EXPECT_NE(read.error.find(c.file.string()), std::string::npos) << read.error;
		EXPECT_FALSE(readBytes(c.file, c.limit).content);
	}
}

TEST_F(FilesTest, AHugeFileIsRefusedBySizeBeforeAnythingIsRead) {
	// 300 MB that take no disk: reading them would cost the memory this refuses to spend.
	const fs::path huge = path("huge.dat");
	const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	ASSERT_GE(fd, 0);
	// Extending an empty file this way leaves a hole that reads as zeros. The size becomes
	// 314572800 bytes against a limit of 16777216.
	ASSERT_EQ(::ftruncate(fd, 300 << 20), 0);
	::close(fd);
	const auto read = readBytes(huge, 16 << 20);
	EXPECT_FALSE(read.content);
	EXPECT_NE(read.error.find("larger than"), std::string::npos) << read.error;
}

TEST_F(FilesTest, AnAtomicWriteFlushesTheFileAndThenItsFolder) {
	std::vector<fs::path> synced;
	const auto previous = setSyncObserver([&](const fs::path& p) { synced.push_back(p); });
	ASSERT_TRUE(writeFileAtomic(path("PlayerData.dat"), std::string_view("record")));
	// The observer refers to the local vector, so the previous one is put back as soon as the
	// write is done.
	setSyncObserver(previous);
	// The order matters: if the folder were flushed first, the new name could outlive a crash
	// while its bytes did not.
	ASSERT_EQ(synced.size(), 2u);
	EXPECT_EQ(synced[0].parent_path(), dir.path());
	EXPECT_NE(synced[0].filename().string().find("PlayerData.dat.tmp-"), std::string::npos) << "the new bytes";
	EXPECT_EQ(synced[1], dir.path()) << "the rename, so the new name survives a power cut";
}

TEST_F(FilesTest, LeftoverTemporariesOfKilledWritesAreRemovedAndNothingElse) {
	// Only a file with a name, then ".tmp-", then nothing but digits is a leftover. The first two
	// match; the others have letters or nothing after the dash, no name before the dot, or a
	// different suffix.
	for (const char* name : {"PlayerData.dat.tmp-123456", "prefs.json.tmp-7", "PlayerData.dat", "notes.tmp-draft",
							 "a.tmp-", ".tmp-12", "PlayerData.dat.unreadable-638400000000000000"}) {
		write(name, "x");
	}
	// A folder stays even though its name fits the pattern.
	fs::create_directory(path("old.tmp-99"));
	EXPECT_EQ(removeLeftoverTemporaries(dir.path()), 2u);
	std::set<std::string> left;
	for (const auto& entry : fs::directory_iterator(dir.path())) {
		left.insert(entry.path().filename().string());
	}
	EXPECT_EQ(left, (std::set<std::string>{"PlayerData.dat", "notes.tmp-draft", "a.tmp-", ".tmp-12",
										   "PlayerData.dat.unreadable-638400000000000000", "old.tmp-99"}));
	EXPECT_TRUE(log.contains("PlayerData.dat.tmp-123456"));
}

TEST_F(FilesTest, AFolderThatCannotBeCreatedOrWrittenIsNamed) {
	write("file", "x");
	// No value means no problem. The check creates the missing folders, parents included.
	EXPECT_FALSE(checkWritableFolder(path("new") / "nested"));
	EXPECT_TRUE(fs::is_directory(path("new") / "nested"));
	EXPECT_TRUE(fs::is_empty(path("new") / "nested")) << "the probe file is gone";
	const std::pair<fs::path, const char*> bad[] = {
		{path("file") / "data", "cannot be created"},
		// Not even root may make files there.
		{"/proc", "cannot be written"},
	};
	for (const auto& [folder, error] : bad) {
		SCOPED_TRACE(folder.string());
		const auto problem = checkWritableFolder(folder);
		ASSERT_TRUE(problem);
		EXPECT_NE(problem->find(error), std::string::npos) << *problem;
		EXPECT_NE(problem->find(folder.string()), std::string::npos) << *problem;
	}
}

TEST_F(FilesTest, AtomicReplaceLeavesNoTailOfTheOldFile) {
	const auto file = dir.path() / "PlayerData.dat";
	ASSERT_TRUE(writeFileAtomic(file, std::string_view("a much longer first version")));
	ASSERT_TRUE(writeFileAtomic(file, std::string_view("short")));
	EXPECT_EQ(readTextFile(file).value_or(""), "short");
	// Counting the entries shows that the temporaries were renamed into place and not left beside
	// the file.
	std::size_t entries = 0;
	for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) {
		++entries;
	}
	EXPECT_EQ(entries, 1u);
}

TEST_F(FilesTest, TextAssetNamesThatClimbOutOfTheContentFolderAreRefused) {
	// "a/../../b" goes down one folder and up two, so it ends outside although it begins inside;
	// an absolute path and an empty name are refused too.
	for (const char* name : {"../secret", "/etc/passwd", "a/../../b", ""}) {
		SCOPED_TRACE(name);
		EXPECT_FALSE(loadTextAsset(name).has_value());
	}
	EXPECT_FALSE(contentPath("sounds/../../x").has_value());
	EXPECT_TRUE(contentPath("sounds/shot.wav").has_value());
}

} // namespace
