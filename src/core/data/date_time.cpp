/*
 * Implements calendar dates and time spans on a single 64-bit count of ticks of 100 nanoseconds,
 * starting at 0001-01-01. Calendar fields are not stored: they are worked out from the day number
 * each time they are asked for. The clock and the zone conversions go through Unix seconds and the
 * C library, then return to ticks. The Add methods end in AddTicks, which holds results within
 * MinValue and MaxValue.
 */
#include "core/data/date_time.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar (H. Hinnant's method).
constexpr std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
	// The year is taken to start in March, so January and February belong to the year before and a
	// leap day falls at its very end.
	year -= month <= 2 ? 1 : 0;
	// An era is 400 years, always 146097 days. The shift by 399 makes the division round down for
	// negative years.
	const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
	const auto yearOfEra = static_cast<std::int64_t>(year - era * 400);
	// (153 * m + 2) / 5 gives the days before month m counted from March: April is 1, and 155 / 5
	// = 31.
	const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
	const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
	// 719468 is the distance from 0000-03-01 to 1970-01-01. For 1970-01-01 the era is 4 and the
	// day of the era 135080, so 584388 + 135080 - 719468 = 0.
	return era * 146097 + dayOfEra - 719468;
}

struct Civil {
	int year;
	int month;
	int day;
};

constexpr Civil civilFromDays(std::int64_t days) {
	days += 719468;
	const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
	const std::int64_t dayOfEra = days - era * 146097;
	// Leap days are taken out before dividing by 365. The last day of an era, 146096, becomes
	// 146096 - 100 + 4 - 1 = 145999 and gives year 399; undivided by this correction it would give
	// 400.
	const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
	const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
	// Turns the day of the year back into a month counted from March: day 306 gives 1532 / 153 =
	// 10, which is January.
	const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
	const auto day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
	const auto month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
	const auto year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
	return {year, month, day};
}

// Days from 1970-01-01 back to 0001-01-01.
constexpr std::int64_t kDaysBeforeUnixEpoch = -daysFromCivil(1, 1, 1);
// Stops the build if the calendar formula and the tick constant of the Unix epoch ever disagree.
static_assert(kDaysBeforeUnixEpoch * TimeSpan::TicksPerDay == DateTime::UnixEpochTicks);

constexpr bool isLeapYear(int year) {
	return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table directly.
constexpr int daysInMonth(int year, int month) {
	constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

Civil civilOf(std::int64_t ticks) {
	return civilFromDays(ticks / TimeSpan::TicksPerDay - kDaysBeforeUnixEpoch);
}

// A double amount of some unit as ticks, rounded and saturated.
std::int64_t toTicks(double amount, std::int64_t ticksPerUnit) {
	const double ticks = std::round(amount * static_cast<double>(ticksPerUnit));
	// As a double the largest value rounds up to 2^63, which no longer fits, so the test below has
	// to include equality.
	constexpr auto kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max());
	if (std::isnan(ticks)) {
		return 0;
	}
	if (ticks >= kMax) {
		return std::numeric_limits<std::int64_t>::max();
	}
	if (ticks <= -kMax) {
		// The lower end is minus the maximum rather than the minimum, so the result can be negated
		// without overflow.
		return -std::numeric_limits<std::int64_t>::max();
	}
	return static_cast<std::int64_t>(ticks);
}

std::int64_t unixSecondsOf(std::int64_t ticks) {
	const std::int64_t sinceEpoch = ticks - DateTime::UnixEpochTicks;
	// Floor, so that times before 1970 round down like the ones after.
	std::int64_t seconds = sinceEpoch / TimeSpan::TicksPerSecond;
	// Half a second before 1970 is -5000000 ticks: the division gives 0, and the negative
	// remainder lowers it to -1.
	if (sinceEpoch % TimeSpan::TicksPerSecond < 0) {
		--seconds;
	}
	return seconds;
}

// The local zone's offset from UTC at a UTC moment, in seconds (the C library knows the zone;
// this compiler's <chrono> has no time-zone database).
std::int64_t localOffsetAt(std::int64_t unixSeconds) {
	const auto when = static_cast<std::time_t>(unixSeconds);
	std::tm local{};
	// If the library cannot convert the moment, local time is treated as UTC.
	if (localtime_r(&when, &local) == nullptr) {
		return 0;
	}
	return local.tm_gmtoff;
}

DateTime fromUnix(std::int64_t seconds, std::int64_t subSecondTicks) {
	return DateTime{DateTime::UnixEpochTicks}.AddTicks(seconds * TimeSpan::TicksPerSecond + subSecondTicks);
}

} // namespace

TimeSpan TimeSpan::FromDays(double days) {
	return {toTicks(days, TicksPerDay)};
}

TimeSpan TimeSpan::FromHours(double hours) {
	return {toTicks(hours, TicksPerHour)};
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
	return {toTicks(minutes, TicksPerMinute)};
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
	return {toTicks(seconds, TicksPerSecond)};
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
	return {toTicks(milliseconds, TicksPerMillisecond)};
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
											int millisecond) {
	// The month is tested before the day because daysInMonth relies on it. A second of 60 is
	// refused, so leap seconds cannot be expressed.
	if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 ||
		hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
		return std::nullopt;
	}
	const std::int64_t days = daysFromCivil(year, month, day) + kDaysBeforeUnixEpoch;
	return DateTime{days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
					second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond};
}

DateTime DateTime::UtcNow() {
	std::timespec now{};
	std::timespec_get(&now, TIME_UTC);
	return fromUnix(now.tv_sec, now.tv_nsec / 100);
}

DateTime DateTime::Now() {
	std::timespec now{};
	std::timespec_get(&now, TIME_UTC);
	// The offset is added to the seconds, so the ticks then read as local wall-clock time.
	// Nanoseconds are divided by 100 to become ticks.
	return fromUnix(now.tv_sec + localOffsetAt(now.tv_sec), now.tv_nsec / 100);
}

DateTime DateTime::LocalFromUtc(DateTime utc) {
	return utc.AddTicks(localOffsetAt(unixSecondsOf(utc.ticks)) * TimeSpan::TicksPerSecond);
}

DateTime DateTime::UtcFromLocal(DateTime local) {
	const Civil civil = civilOf(local.ticks);
	std::tm fields{};
	fields.tm_year = civil.year - 1900;
	fields.tm_mon = civil.month - 1;
	fields.tm_mday = civil.day;
	fields.tm_hour = local.Hour();
	fields.tm_min = local.Minute();
	fields.tm_sec = local.Second();
	// Lets the C library decide whether daylight saving time applies on that date.
	fields.tm_isdst = -1;
	const std::time_t seconds = std::mktime(&fields);
	// mktime works in whole seconds, so the fraction is taken from the original ticks.
	return fromUnix(seconds, local.ticks % TimeSpan::TicksPerSecond);
}

int DateTime::Year() const {
	return civilOf(ticks).year;
}

int DateTime::Month() const {
	return civilOf(ticks).month;
}

int DateTime::Day() const {
	return civilOf(ticks).day;
}

int DateTime::DayOfYear() const {
	const std::int64_t days = ticks / TimeSpan::TicksPerDay - kDaysBeforeUnixEpoch;
	return static_cast<int>(days - daysFromCivil(Year(), 1, 1)) + 1;
}

// Days run from 0 for Sunday to 6 for Saturday: tick 0 gives (0 + 1) % 7 = 1, a Monday.
int DateTime::DayOfWeek() const {
	// 0001-01-01 was a Monday.
	return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Add(TimeSpan span) const {
	return AddTicks(span.ticks);
}

DateTime DateTime::AddTicks(std::int64_t amount) const {
	// The room left is compared instead of the sum, because the sum itself could overflow with a
	// very large amount.
	if (amount > MaxTicks - ticks) {
		return MaxValue();
	}
	if (amount < MinTicks - ticks) {
		return MinValue();
	}
	return {ticks + amount};
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
	return AddTicks(toTicks(milliseconds, TimeSpan::TicksPerMillisecond));
}

DateTime DateTime::AddSeconds(double seconds) const {
	return AddTicks(toTicks(seconds, TimeSpan::TicksPerSecond));
}

DateTime DateTime::AddMinutes(double minutes) const {
	return AddTicks(toTicks(minutes, TimeSpan::TicksPerMinute));
}

DateTime DateTime::AddHours(double hours) const {
	return AddTicks(toTicks(hours, TimeSpan::TicksPerHour));
}

DateTime DateTime::AddDays(double days) const {
	return AddTicks(toTicks(days, TimeSpan::TicksPerDay));
}

std::string DateTime::ToTicksString() const {
	return std::to_string(ticks);
}

// Reads what ToTicksString writes, with blanks allowed around it. Empty text, a leading plus sign,
// trailing characters such as "12x" and counts outside the valid range all give no value.
std::optional<DateTime> DateTime::ParseTicks(std::string_view text) {
	const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
	while (!text.empty() && blank(text.front())) {
		text.remove_prefix(1);
	}
	while (!text.empty() && blank(text.back())) {
		text.remove_suffix(1);
	}
	std::int64_t count = 0;
	const char* end = text.data() + text.size();
	// from_chars skips no leading blanks, which is why they were removed above, and it ignores the
	// locale.
	const auto [ptr, ec] = std::from_chars(text.data(), end, count);
	if (text.empty() || ec != std::errc() || ptr != end || count < MinTicks || count > MaxTicks) {
		return std::nullopt;
	}
	return DateTime{count};
}

// The fraction of the second is cut off and no zone is given, so ParseTicks cannot read this form
// back.
std::string DateTime::ToString() const {
	const Civil civil = civilOf(ticks);
	char text[64];
	std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", civil.year, civil.month, civil.day, Hour(),
				  Minute(), Second());
	return text;
}
