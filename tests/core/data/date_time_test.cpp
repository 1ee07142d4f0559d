/*
 * Checks the date and time span types against known tick counts, calendar edges and a fixed time
 * zone. A date is a count of 100-nanosecond ticks from the start of year 1, and every part of it
 * is worked out from that number. Arithmetic goes through spans and stops at the ends of the
 * calendar, while building from parts or text gives an empty optional for input that is no valid
 * date. The local time tests change the process-wide TZ setting and put it back afterwards.
 */
#include "core/data/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// One moment in both forms. Days of the year count from 1 and days of the week from Sunday as 0,
// so Thursday, 1 January 1970, has 4.
struct CalendarCase {
	int year, month, day, hour, minute, second, millisecond;
	std::int64_t ticks;
	int dayOfYear;
	int dayOfWeek;
};

// Tick counts as .NET computes them for the same dates.
TEST(DateTimeCalendar, PartsAndTicksRoundTrip) {
	// A millisecond is 10000 ticks, so the last whole millisecond of the calendar lies 9999 ticks
	// below the maximum. In the leap year 2000, 29 February is day 31 + 29 = 60.
	const CalendarCase cases[] = {
		{1, 1, 1, 0, 0, 0, 0, 0, 1, 1},
		{1970, 1, 1, 0, 0, 0, 0, DateTime::UnixEpochTicks, 1, 4},
		{2000, 2, 29, 12, 30, 15, 250, 630874242152500000, 60, 2},
		{2024, 12, 31, 23, 59, 59, 999, 638712863999990000, 366, 2},
		{9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9999, 365, 5},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
		const auto date = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
		ASSERT_TRUE(date.has_value());
		EXPECT_EQ(date->Ticks(), c.ticks);
		// Built from the expected ticks and not from the date above, so each direction is tested
		// on its own.
		const DateTime back{c.ticks};
		EXPECT_EQ(back.Year(), c.year);
		EXPECT_EQ(back.Month(), c.month);
		EXPECT_EQ(back.Day(), c.day);
		EXPECT_EQ(back.Hour(), c.hour);
		EXPECT_EQ(back.Minute(), c.minute);
		EXPECT_EQ(back.Second(), c.second);
		EXPECT_EQ(back.Millisecond(), c.millisecond);
		EXPECT_EQ(back.DayOfYear(), c.dayOfYear);
		EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek);
		EXPECT_EQ(back.Date(), DateTime::FromParts(c.year, c.month, c.day));
	}
}

TEST(DateTimeCalendar, RefusesDatesThatDoNotExist) {
	// 1900 divides by 100 but not by 400, so it is no leap year, unlike 2000 in the table above.
	EXPECT_FALSE(DateTime::FromParts(1900, 2, 29).has_value());
	EXPECT_FALSE(DateTime::FromParts(2023, 4, 31).has_value());
	EXPECT_FALSE(DateTime::FromParts(2023, 13, 1).has_value());
	// Hours run from 0 to 23, so midnight at the end of a day has to be given as hour 0 of the
	// next.
	EXPECT_FALSE(DateTime::FromParts(2023, 1, 1, 24).has_value());
	EXPECT_FALSE(DateTime::FromParts(0, 1, 1).has_value());
	EXPECT_TRUE(DateTime::FromParts(2024, 2, 29).has_value());
}

TEST(DateTimeArithmetic, AddingAndSubtractingGivesBackTheSpan) {
	const DateTime start = *DateTime::FromParts(2023, 12, 31, 22, 0, 0);
	// Two days lead to 2 January 22:00, and three hours more cross midnight into 3 January 01:00.
	// The fraction of the seconds has to survive as 500 milliseconds.
	const DateTime later = start.AddDays(2).AddHours(3).AddMinutes(4).AddSeconds(5.5);
	EXPECT_EQ(later, *DateTime::FromParts(2024, 1, 3, 1, 4, 5, 500));
	const TimeSpan span = later - start;
	// Each component is what remains after the larger ones are taken out, while the Total
	// functions give the whole span in one unit, here 183845.5 seconds.
	EXPECT_EQ(span.Days(), 2);
	EXPECT_EQ(span.Hours(), 3);
	EXPECT_EQ(span.Minutes(), 4);
	EXPECT_EQ(span.Seconds(), 5);
	EXPECT_EQ(span.Milliseconds(), 500);
	EXPECT_DOUBLE_EQ(span.TotalSeconds(), 2 * 86400 + 3 * 3600 + 4 * 60 + 5.5);
	EXPECT_DOUBLE_EQ(span.TotalHours(), span.TotalSeconds() / 3600.0);
	EXPECT_EQ(start + span, later);
	EXPECT_EQ(later - span, start);
	EXPECT_EQ((start - later).ticks, -span.ticks);
	// Fractions of a day, as "days since the first entry" uses them.
	EXPECT_DOUBLE_EQ((start.AddHours(36) - start).TotalDays(), 1.5);
	EXPECT_EQ(start.AddSeconds(-1).AddSeconds(1), start);
}

TEST(DateTimeArithmetic, NegativeSpansKeepTheirSignInEveryComponent) {
	// Components are cut towards zero: -26.5 hours is -1 day, -2 hours and -30 minutes. Rounding
	// down would give -2 days and positive hours instead.
	const TimeSpan span = TimeSpan::FromHours(-26.5);
	EXPECT_EQ(span.Days(), -1);
	EXPECT_EQ(span.Hours(), -2);
	EXPECT_EQ(span.Minutes(), -30);
	EXPECT_DOUBLE_EQ(span.TotalMinutes(), -26.5 * 60);
	EXPECT_EQ(TimeSpan::FromParts(1, 2, 3, 4).ticks,
			  ((1 * 24 + 2) * 60 + 3) * 60 * TimeSpan::TicksPerSecond + 4 * TimeSpan::TicksPerSecond);
}

TEST(DateTimeArithmetic, SaturatesAtTheEndsOfTheCalendar) {
	EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
	EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
	// This many days does not fit into 64-bit ticks, so the limit has to apply before the
	// conversion to an integer.
	EXPECT_EQ(DateTime().AddDays(1e300), DateTime::MaxValue());
	EXPECT_EQ(DateTime::FromTicks(-5), DateTime::MinValue());
	EXPECT_EQ(DateTime::FromTicks(DateTime::MaxTicks + 1), DateTime::MaxValue());
}

TEST(DateTimeTicksText, RoundTripsAndRefusesAnythingElse) {
	const DateTime moment = *DateTime::FromParts(2024, 5, 6, 7, 8, 9, 10);
	EXPECT_EQ(moment.ToTicksString(), std::to_string(moment.ticks));
	EXPECT_EQ(DateTime::ParseTicks(moment.ToTicksString()), moment);
	// A space in front and a carriage return behind are tolerated, as a line from a text file may
	// carry them.
	EXPECT_EQ(DateTime::ParseTicks(" 638505952890100000\r"), DateTime{638505952890100000});
	// The first long number is one tick past the last valid one and the second does not fit into
	// 64 bits. A sign or a fraction is refused as well.
	for (const char* bad : {"", "abc", "12x", "-1", "3155378976000000000", "99999999999999999999", "1.5"}) {
		EXPECT_FALSE(DateTime::ParseTicks(bad).has_value()) << bad;
	}
	// The text form stops at whole seconds, so the 10 milliseconds do not appear in it.
	EXPECT_EQ(moment.ToString(), "2024-05-06 07:08:09");
}

// Runs a body under a POSIX time zone rule and puts the previous zone back.
class DateTimeLocal : public ::testing::Test {
protected:
	void SetUp() override {
		// The value is copied into a string because the pointer from getenv may no longer be valid
		// after setenv.
		if (const char* tz = std::getenv("TZ")) {
			m_previous = tz;
		}
		// Central Europe: UTC+1, summer time UTC+2 from the last Sunday of March to that of October.
		setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
		// Makes the C library take over the changed TZ value, and the same is needed after
		// restoring it.
		tzset();
	}
	void TearDown() override {
		if (m_previous) {
			setenv("TZ", m_previous->c_str(), 1);
		} else {
			unsetenv("TZ");
		}
		tzset();
	}

private:
	// Empty when TZ was not set at all, which TearDown must restore by unsetting it and not by
	// setting an empty value.
	std::optional<std::string> m_previous;
};

TEST_F(DateTimeLocal, UtcTurnsIntoLocalTimeWithTheOffsetOfThatDay) {
	// One winter case at +1 hour, one summer case at +2 that crosses midnight and keeps its
	// milliseconds, and one that crosses the year. None lies in the hour that occurs twice in
	// October, so the way back is unambiguous.
	const struct {
		DateTime utc;
		DateTime local;
	} cases[] = {
		{*DateTime::FromParts(2024, 1, 15, 12, 0, 0), *DateTime::FromParts(2024, 1, 15, 13, 0, 0)},
		{*DateTime::FromParts(2024, 7, 1, 23, 30, 0, 250), *DateTime::FromParts(2024, 7, 2, 1, 30, 0, 250)},
		{*DateTime::FromParts(2024, 12, 31, 23, 0, 0), *DateTime::FromParts(2025, 1, 1, 0, 0, 0)},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.utc.ToString());
		EXPECT_EQ(DateTime::LocalFromUtc(c.utc), c.local);
		EXPECT_EQ(DateTime::UtcFromLocal(c.local), c.utc);
	}
}

TEST_F(DateTimeLocal, NowIsTheLocalReadingOfTheUtcClock) {
	const DateTime utc = DateTime::UtcNow();
	const DateTime local = DateTime::Now();
	// The two clocks are read one after the other, so a few seconds between them are allowed.
	const TimeSpan drift = local - DateTime::LocalFromUtc(utc);
	EXPECT_LT(std::abs(drift.TotalSeconds()), 5.0);
	const double offsetHours = (local - utc).TotalHours();
	// The tolerance of 0.01 hours is 36 seconds, enough for the gap between the readings but far
	// less than a wrong offset.
	EXPECT_NEAR(offsetHours, std::round(offsetHours), 0.01);
	EXPECT_TRUE(std::round(offsetHours) == 1.0 || std::round(offsetHours) == 2.0);
}

} // namespace
