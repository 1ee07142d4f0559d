/*
 * Runs the save, load and remove calls of SaveManager on real files in a temporary folder and
 * checks the returned flag, the log text and what is left on disk. Records are compared through
 * describeSaveRecord, and expected bytes come from SaveDataCodec or from reading the file before
 * the call under test. A failure test prepares a file or a record, makes a call that must return
 * false, then checks what survived. GoogleTest builds the fixture anew for each test, so no folder
 * or log is shared between them.
 */
#include "core/save/save_manager.h"

#include "core/save/save_data_codec.h"
#include "platform/storage/files.h"
#include "support/log_recorder.h"
#include "support/save_records.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using testing_support::describeSaveRecord;

namespace {

class SaveManagerTest : public testing::Test {
protected:
	fs::path file() const { return dir.path() / "PlayerData.dat"; }

	// Names are sorted because directory iteration has no specified order, and tests compare the
	// whole list or index into it.
	std::vector<fs::path> entries() const {
		std::vector<fs::path> found;
		for (const auto& e : fs::directory_iterator(dir.path())) {
			found.push_back(e.path().filename());
		}
		std::sort(found.begin(), found.end());
		return found;
	}

	testing_support::TempDir dir;
	testing_support::LogRecorder log;
};

SaveData fresh() {
	SaveData d;
	d.Init();
	return d;
}

} // namespace

TEST_F(SaveManagerTest, SavesAndLoadsTheRecord) {
	ASSERT_TRUE(SaveManager::Save(testing_support::fullSaveRecord(), file()));
	EXPECT_TRUE(log.contains("Data Saved"));
	SaveData loaded;
	ASSERT_TRUE(SaveManager::Load(file(), loaded));
	EXPECT_TRUE(log.contains("Data Loaded"));
	EXPECT_EQ(describeSaveRecord(loaded), describeSaveRecord(testing_support::fullSaveRecord()));
	EXPECT_EQ(entries(), std::vector<fs::path>{"PlayerData.dat"}) << "no temporary file stays behind";
}

TEST_F(SaveManagerTest, ShorterRecordReplacesTheWholeFile) {
	ASSERT_TRUE(SaveManager::Save(testing_support::fullSaveRecord(), file()));
	ASSERT_TRUE(SaveManager::Save(fresh(), file()));
	// The full record is written first, so an overwrite that did not shorten the file would leave
	// its size above that of the fresh encoding.
	EXPECT_EQ(fs::file_size(file()), SaveDataCodec::encode(fresh()).size()) << "no old tail after the end record";
	SaveData loaded;
	ASSERT_TRUE(SaveManager::Load(file(), loaded));
	EXPECT_EQ(describeSaveRecord(loaded), describeSaveRecord(fresh()));
}

TEST_F(SaveManagerTest, MissingFileLoadsNothingAndSaysNothing) {
	// Starts from a full record, so a Load that reset its output before finding the file missing
	// would show in the last comparison.
	auto record = testing_support::fullSaveRecord();
	log.clear();
	EXPECT_FALSE(SaveManager::Load(file(), record));
	EXPECT_TRUE(log.lines().empty());
	EXPECT_EQ(describeSaveRecord(record), describeSaveRecord(testing_support::fullSaveRecord()));
}

TEST_F(SaveManagerTest, UnreadableFileIsMovedAsideAndTheRecordLeftAlone) {
	const auto good = SaveDataCodec::encode(testing_support::fullSaveRecord());
	// Keeps the first half of a valid encoding, so the data begins correctly and then ends too
	// early.
	const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
	ASSERT_TRUE(platform::writeFileAtomic(file(), truncated));
	auto record = fresh();
	log.clear();

	EXPECT_FALSE(SaveManager::Load(file(), record));
	EXPECT_EQ(describeSaveRecord(record), describeSaveRecord(fresh()));
	EXPECT_TRUE(log.contains("truncated"));
	EXPECT_FALSE(fs::exists(file()));
	const auto names = entries();
	ASSERT_EQ(names.size(), 1u);
	// Only the prefix is checked; the rest of the name is left to SaveManager, and the log must
	// give the whole name.
	EXPECT_TRUE(names[0].string().starts_with("PlayerData.dat.unreadable-")) << names[0];
	EXPECT_EQ(platform::readBinaryFile(dir.path() / names[0]), truncated) << "the player's bytes are kept";
	EXPECT_TRUE(log.contains(names[0].string()));

	// A second bad file within the same run gets its own name.
	ASSERT_TRUE(platform::writeFileAtomic(file(), std::string_view("not a save")));
	// The first file set aside is still in the folder, so reusing its name would leave one entry
	// here instead of two.
	EXPECT_FALSE(SaveManager::Load(file(), record));
	EXPECT_EQ(entries().size(), 2u);
}

TEST_F(SaveManagerTest, FailedWriteReportsFalseAndKeepsTheOldFile) {
	ASSERT_TRUE(SaveManager::Save(fresh(), file()));
	const auto before = platform::readBinaryFile(file());
	// A file where the save folder should be makes every write fail.
	std::ofstream(dir.path() / "blocked") << "x";
	log.clear();
	EXPECT_FALSE(SaveManager::Save(fresh(), dir.path() / "blocked" / "PlayerData.dat"));
	EXPECT_FALSE(log.contains("Data Saved"));
	EXPECT_TRUE(log.contains("cannot write"));
	// The failed save went to another path, so the earlier good file must still hold the same
	// bytes.
	EXPECT_EQ(platform::readBinaryFile(file()), before);
}

TEST_F(SaveManagerTest, ARecordNoSaveFileCanHoldIsNotWrittenAndTheOldFileStays) {
	ASSERT_TRUE(SaveManager::Save(fresh(), file()));
	const auto before = platform::readBinaryFile(file());
	auto record = testing_support::fullSaveRecord();
	// One byte over the string bound is the smallest name that must be refused.
	record.killedBosses->push_back({std::string(SaveDataCodec::limits().maxStringBytes + 1, 'x')});
	log.clear();
	EXPECT_FALSE(SaveManager::Save(record, file()));
	// The index counts from zero: the full record brings five bosses, 0 to 4, and the one added
	// above is number 5.
	EXPECT_TRUE(log.contains("killedBosses[5].name"));
	EXPECT_EQ(platform::readBinaryFile(file()), before);
}

TEST_F(SaveManagerTest, AHugeFileIsRefusedByItsSizeAndKeptAside) {
	// Sparse: 300 MB that take no disk and, refused by their size, no memory either.
	std::ofstream(file()).close();
	// 300u << 20 is 314,572,800 bytes, well above the 16,777,216 named in the expected message.
	fs::resize_file(file(), 300u << 20);
	auto record = fresh();
	EXPECT_FALSE(SaveManager::Load(file(), record));
	EXPECT_TRUE(log.contains("larger than 16777216 bytes"));
	const auto names = entries();
	ASSERT_EQ(names.size(), 1u);
	EXPECT_TRUE(names[0].string().starts_with("PlayerData.dat.unreadable-")) << names[0];
}

TEST_F(SaveManagerTest, RemoveDataDeletesTheFile) {
	ASSERT_TRUE(SaveManager::Save(fresh(), file()));
	SaveManager::RemoveData(file());
	EXPECT_FALSE(fs::exists(file()));
	EXPECT_TRUE(log.contains("Data Removed"));
}
