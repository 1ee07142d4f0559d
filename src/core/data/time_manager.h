#pragma once

#include "core/data/date_time.h"
#include "platform/scene/object.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>

struct SaveData;

/// The game's one calendar clock. It reads the device's local time on its first frame and on every
/// return from the background, and in between steps itself one second per second of real time
/// (time scale 0 included). Every calendar timer reads CurrentDateTime after asking gotDateTime.
/// One instance, kept across scenes; a later copy destroys its object.
class TimeManager : public platform::Component {
public:
	/// The clock, or nullptr while none exists.
	static TimeManager* instance() { return s_instance.get(); }

	/// The game's current local time; the minimum date until the first reading succeeds.
	static inline DateTime CurrentDateTime = DateTime::MinValue();
	/// True once a reading succeeded; a failed reading sets it back to false.
	static inline bool gotDateTime = false;

	/// Takes a reading into CurrentDateTime and gotDateTime, and restarts the one-second steps from now.
	/// With internet time on, the reading is asked off the main thread and applied on a later frame.
	void UpdateTime();
	/// The reading: the device clock, or with internet time on the first NIST server that answers
	/// (blocking, up to the servers' time-outs). nullopt when no reading was possible.
	std::optional<DateTime> GetNistTime() const;
	/// Sets the record's first-enter date to the clock's time once the clock knows it (at once when it
	/// already does), unless the date is set by then; logs "First enter date: " and the date. A request
	/// that has to wait is only kept for the data hub's record, the one record that lives that long, and
	/// the hub saves the record once the date is set.
	void SetFirstEnterDate(SaveData& record);

	/// The device clock the readings take (local time); tests replace it. Empty restores the system clock.
	static void setDeviceClock(std::function<DateTime()> clock);

	void awake() override;
	void start() override;
	void update() override;
	void onDisable() override;
	void onApplicationPause(bool paused) override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

private:
	void applyReading(std::optional<DateTime> reading);
	void stepSeconds();
	platform::Routine waitForFirstEnterDate();

	static inline platform::Ref<TimeManager> s_instance;
	static inline std::function<DateTime()> s_deviceClock;

	/// Real time (the world's unscaled time) of the next one-second step; none before the first reading.
	std::optional<double> m_nextStep;
	/// An internet reading on its way.
	std::shared_ptr<std::future<std::optional<DateTime>>> m_pendingReading;
	bool m_waitingForFirstEnterDate = false;
};
