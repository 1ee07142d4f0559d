#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A signed span of time in 100-nanosecond ticks; it stays negative when the end lies before the start.
struct TimeSpan {
	static constexpr std::int64_t TicksPerMillisecond = 10'000;
	static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
	static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
	static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
	static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

	std::int64_t ticks = 0;

	static constexpr TimeSpan Zero() { return {}; }
	/// As .NET's TimeSpan(days, hours, minutes, seconds).
	static constexpr TimeSpan FromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes,
										std::int64_t seconds) {
		return {days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond};
	}
	/// Rounded to the nearest tick; saturates at the tick range.
	static TimeSpan FromDays(double days);
	static TimeSpan FromHours(double hours);
	static TimeSpan FromMinutes(double minutes);
	static TimeSpan FromSeconds(double seconds);
	static TimeSpan FromMilliseconds(double milliseconds);

	constexpr std::int64_t Ticks() const { return ticks; }
	// Whole components, each with the span's sign (-1 d -2 h for -26 hours).
	constexpr std::int32_t Days() const { return static_cast<std::int32_t>(ticks / TicksPerDay); }
	constexpr std::int32_t Hours() const { return static_cast<std::int32_t>(ticks / TicksPerHour % 24); }
	constexpr std::int32_t Minutes() const { return static_cast<std::int32_t>(ticks / TicksPerMinute % 60); }
	constexpr std::int32_t Seconds() const { return static_cast<std::int32_t>(ticks / TicksPerSecond % 60); }
	constexpr std::int32_t Milliseconds() const {
		return static_cast<std::int32_t>(ticks / TicksPerMillisecond % 1000);
	}
	// The whole span in one unit, fractions included.
	constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
	constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
	constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
	constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
	constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

	constexpr TimeSpan operator-() const { return {-ticks}; }
	constexpr TimeSpan operator+(TimeSpan other) const { return {ticks + other.ticks}; }
	constexpr TimeSpan operator-(TimeSpan other) const { return {ticks - other.ticks}; }
	constexpr auto operator<=>(const TimeSpan&) const = default;
};

/// A date and time of the proleptic Gregorian calendar as 100-nanosecond ticks since
/// 0001-01-01 00:00:00, the tick count the save file and the preference keys carry. The game keeps
/// local time throughout; the value itself carries no time zone.
struct DateTime {
	static constexpr std::int64_t MinTicks = 0;
	static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
	/// Ticks of 1970-01-01 00:00:00.
	static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

	/// MinTicks .. MaxTicks; every operation below keeps it there. 0, the minimum date, means "unset".
	std::int64_t ticks = 0;

	static constexpr DateTime MinValue() { return {MinTicks}; }
	static constexpr DateTime MaxValue() { return {MaxTicks}; }
	/// A tick count clamped to MinTicks .. MaxTicks.
	static constexpr DateTime FromTicks(std::int64_t count) {
		return {count < MinTicks ? MinTicks : (count > MaxTicks ? MaxTicks : count)};
	}
	/// A calendar date and time; nullopt when a field is out of range (month 13, 31 April, hour 24).
	static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
											 int millisecond = 0);

	/// The device's local date and time, to the tick the system clock gives.
	static DateTime Now();
	/// The device's time in UTC.
	static DateTime UtcNow();
	/// A UTC date and time as local time, with the offset that held at that moment.
	static DateTime LocalFromUtc(DateTime utc);
	/// A local date and time as UTC (a time that the clock skips is taken with the offset before it).
	static DateTime UtcFromLocal(DateTime local);

	constexpr std::int64_t Ticks() const { return ticks; }
	constexpr bool isUnset() const { return ticks == MinTicks; }
	/// Midnight of the same day.
	constexpr DateTime Date() const { return {ticks - ticks % TimeSpan::TicksPerDay}; }
	constexpr TimeSpan TimeOfDay() const { return {ticks % TimeSpan::TicksPerDay}; }
	int Year() const;
	int Month() const;
	int Day() const;
	/// 1 to 366.
	int DayOfYear() const;
	/// 0 = Sunday to 6 = Saturday.
	int DayOfWeek() const;
	constexpr int Hour() const { return static_cast<int>(ticks / TimeSpan::TicksPerHour % 24); }
	constexpr int Minute() const { return static_cast<int>(ticks / TimeSpan::TicksPerMinute % 60); }
	constexpr int Second() const { return static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60); }
	constexpr int Millisecond() const { return static_cast<int>(ticks / TimeSpan::TicksPerMillisecond % 1000); }

	// Arithmetic saturates at MinValue and MaxValue instead of overflowing.
	DateTime Add(TimeSpan span) const;
	DateTime AddTicks(std::int64_t amount) const;
	DateTime AddMilliseconds(double milliseconds) const;
	DateTime AddSeconds(double seconds) const;
	DateTime AddMinutes(double minutes) const;
	DateTime AddHours(double hours) const;
	DateTime AddDays(double days) const;

	DateTime operator+(TimeSpan span) const { return Add(span); }
	DateTime operator-(TimeSpan span) const { return Add(-span); }
	constexpr TimeSpan operator-(DateTime other) const { return {ticks - other.ticks}; }
	constexpr auto operator<=>(const DateTime&) const = default;

	/// The tick count as decimal text, as the preference keys store it.
	std::string ToTicksString() const;
	/// A decimal tick count (blanks around it allowed); nullopt for anything else or a count
	/// outside MinTicks .. MaxTicks.
	static std::optional<DateTime> ParseTicks(std::string_view text);
	/// "yyyy-MM-dd HH:mm:ss".
	std::string ToString() const;
};
