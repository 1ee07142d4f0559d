/*
 * Measures the time away by storing the game clock's ticks in a preference and later subtracting
 * that stamp from the clock.
 */
#include "core/data/offline_time.h"

#include "core/data/date_time.h"
#include "core/data/static_constants.h"
#include "core/data/time_manager.h"
#include "platform/base/log.h"
#include "platform/storage/prefs.h"

#include <string>

double LoadOfflineTime() {
	const platform::Prefs& prefs = platform::prefs();
	if (!TimeManager::gotDateTime || !prefs.hasKey(StaticConstants::LastOnlineTime)) {
		return 0.0;
	}
	const auto stamp = DateTime::ParseTicks(prefs.getString(StaticConstants::LastOnlineTime));
	if (!stamp) {
		platform::logWarning("The preference \"" + std::string(StaticConstants::LastOnlineTime) +
							 "\" holds no time; no time away is counted");
		return 0.0;
	}
	return (TimeManager::CurrentDateTime - *stamp).TotalSeconds();
}

void SaveOfflineTime() {
	// Without a reading the clock holds the minimum date, and stamping that would overwrite a
	// usable earlier stamp.
	if (!TimeManager::gotDateTime) {
		return;
	}
	platform::Prefs& prefs = platform::prefs();
	prefs.setString(StaticConstants::LastOnlineTime, TimeManager::CurrentDateTime.ToTicksString());
	prefs.save();
}
