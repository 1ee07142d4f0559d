// The numbers the end-of-run and idle-income screens are made of.
#include "core/data/static_constants.h"
#include "ui/gameover/ui_base_go.h"
#include "ui/menu/offline_income.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EndOfRunFigures, RunTimesShowAsMinutesAndSecondsAndBucketsOfTenSeconds) {
	struct Case {
		std::int32_t seconds;
		const char* clock;
		const char* bucket;
	};
	// Minutes run on past 59, so 3725 s is 62 minutes and 5 seconds. The bucket starts at the
	// multiple of ten at or below the time: 67 falls into 60-70. A negative time counts as zero in
	// both texts.
	for (const Case& c : {Case{0, "00:00", "0-10"}, Case{59, "00:59", "50-60"}, Case{67, "01:07", "60-70"},
						  Case{3725, "62:05", "3720-3730"}, Case{-5, "00:00", "0-10"}}) {
		EXPECT_EQ(UIBaseGO::TimeText(c.seconds), c.clock) << c.seconds;
		EXPECT_EQ(UIBaseGO::TimeInSeconds(c.seconds), c.bucket) << c.seconds;
	}
}

TEST(EndOfRunFigures, OnlyMoreThanHalfAnHourAwayPaysAndAtMostEightHours) {
	EXPECT_FALSE(OfflineIncome::PaidSeconds(29 * 60.0));
	EXPECT_FALSE(OfflineIncome::PaidSeconds(30 * 60.0)) << "exactly the minimum pays nothing";
	EXPECT_FALSE(OfflineIncome::PaidSeconds(-3600.0)) << "a clock set back";
	EXPECT_EQ(OfflineIncome::PaidSeconds(31 * 60.0), 31 * 60.0);
	// Too long an absence is cut to the cap and still paid, unlike too short a one, which is
	// refused.
	EXPECT_EQ(OfflineIncome::PaidSeconds(10 * 3600.0), StaticConstants::MaxOfflineMinutes * 60.0);
}

TEST(EndOfRunFigures, TheIdleGoldTakesEveryBonusRoundsDownAndAddsHalf) {
	// 1,860 s x 100 power x 0.0075 = 1,395.
	EXPECT_DOUBLE_EQ(OfflineIncome::Gold(1860.0, 100.0f, {}), 1395.0 * 1.5);
	EXPECT_DOUBLE_EQ(OfflineIncome::Gold(1860.0, 0.0f, {}), 0.0);
	const OfflineIncome::Bonuses bonuses{0.1f, 0.2f, 0.25f, 0.5f};
	// The bonuses multiply one another: 1395 x 1.2 x 1.1 x 1.25 x 1.5 = 3452.625. The floor comes
	// before the added half, so the result is 3452 x 1.5 = 5178.
	const double raised = 1.1 * (1860.0 * 100.0 * 0.0075 * 1.2) * 1.25 * 1.5;
	EXPECT_DOUBLE_EQ(OfflineIncome::Gold(1860.0, 100.0f, bonuses), std::floor(raised) * 1.5);
}

TEST(EndOfRunFigures, TheIdleVideoCountsUpInTwelveStepsToThreeTimesTheGold) {
	// Steps are whole numbers, so they can overshoot: twelve steps of ceil(15 / 12) = 2 would
	// carry 7.5 to 31.5. The count has to stop at 22.5 and stay there without falling back.
	for (const double gold : {2092.5, 7.5, 1.0, 0.0, 12345678.0}) {
		const auto shown = OfflineIncome::VideoCountUp(gold);
		ASSERT_EQ(shown.size(), 13U);
		EXPECT_EQ(shown.front(), gold);
		EXPECT_EQ(shown.back(), 3.0 * gold) << gold;
		for (std::size_t i = 1; i < shown.size(); ++i) {
			EXPECT_GE(shown[i], shown[i - 1]);
		}
	}
	EXPECT_EQ(OfflineIncome::VideoCountUp(12.0)[1], 14.0) << "12 + ceil(24 / 12)";
}

} // namespace
