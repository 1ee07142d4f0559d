#include "core/data/time_manager.h"

#include "core/data/data_loader.h"
#include "core/data/static_constants.h"
#include "core/save/save_data.h"
#include "platform/base/log.h"
#include "platform/net/daytime.h"
#include "platform/scene/world.h"

#include <array>
#include <chrono>
#include <string_view>

namespace {

// Public NIST daytime servers, asked in this order when internet time is on.
constexpr std::array<std::string_view, 4> kTimeServers = {"time.nist.gov", "time-a-g.nist.gov", "time-b-g.nist.gov",
														  "time-c-g.nist.gov"};

// The frame times are summed as floats; a step due within this much of a frame's time is taken in it.
constexpr double kStepTolerance = 1e-6;

DateTime deviceNow(const std::function<DateTime()>& clock) {
	return clock ? clock() : DateTime::Now();
}

std::optional<DateTime> askTimeServers() {
	for (const std::string_view server : kTimeServers) {
		platform::DaytimeQuery query;
		query.host = std::string(server);
		const auto utc = platform::queryDaytime(query);
		if (!utc) {
			continue;
		}
		const auto parts = DateTime::FromParts(utc->year, utc->month, utc->day, utc->hour, utc->minute, utc->second);
		if (!parts) {
			continue;
		}
		platform::logInfo("Got time from: " + query.host);
		return DateTime::LocalFromUtc(*parts);
	}
	return std::nullopt;
}

} // namespace

void TimeManager::setDeviceClock(std::function<DateTime()> clock) {
	s_deviceClock = std::move(clock);
}

void TimeManager::awake() {
	if (TimeManager* first = s_instance.get(); first != nullptr && first != this) {
		platform::destroy(gameObject());
		return;
	}
	s_instance = this;
	// A new clock knows no time until its first reading.
	CurrentDateTime = DateTime::MinValue();
	gotDateTime = false;
	world().keepAcrossScenes(gameObject());
}

void TimeManager::start() {
	UpdateTime();
}

void TimeManager::onDisable() {
	// Deactivation stops the routine; a later request starts a new one.
	m_waitingForFirstEnterDate = false;
}

void TimeManager::onDestroy() {
	if (s_instance.get() == this) {
		s_instance = nullptr;
	}
}

void TimeManager::onApplicationPause(bool paused) {
	// Back from the background: the time away comes from the device, and the steps' drift is dropped.
	if (!paused) {
		UpdateTime();
	}
}

std::optional<DateTime> TimeManager::GetNistTime() const {
	if (!StaticConstants::NeedInternetConnection) {
		return deviceNow(s_deviceClock);
	}
	return askTimeServers();
}

void TimeManager::UpdateTime() {
	if (!StaticConstants::NeedInternetConnection) {
		applyReading(GetNistTime());
		return;
	}
	// The servers may take seconds to answer; the frame does not wait for them.
	if (!m_pendingReading) {
		m_pendingReading =
			std::make_shared<std::future<std::optional<DateTime>>>(std::async(std::launch::async, askTimeServers));
	}
}

void TimeManager::applyReading(std::optional<DateTime> reading) {
	gotDateTime = reading.has_value() && !reading->isUnset();
	CurrentDateTime = gotDateTime ? *reading : DateTime::MinValue();
	m_nextStep = world().time().unscaledTime() + 1.0;
}

void TimeManager::update() {
	if (m_pendingReading && m_pendingReading->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
		const auto reading = m_pendingReading->get();
		m_pendingReading.reset();
		applyReading(reading);
	}
	stepSeconds();
}

void TimeManager::stepSeconds() {
	if (!m_nextStep) {
		return;
	}
	// Fixed deadlines one real second apart: a long frame takes every step it covered, none is lost.
	const double now = world().time().unscaledTime();
	while (now + kStepTolerance >= *m_nextStep) {
		if (gotDateTime) {
			CurrentDateTime = CurrentDateTime.AddSeconds(1.0);
		}
		*m_nextStep += 1.0;
	}
}

void TimeManager::SetFirstEnterDate(SaveData& record) {
	if (gotDateTime) {
		if (record.firstEnterDate.isUnset()) {
			record.firstEnterDate = CurrentDateTime;
			platform::logInfo("First enter date: " + CurrentDateTime.ToString());
		}
		return;
	}
	const bool hubRecord = DataLoader::playerData && &*DataLoader::playerData == &record;
	if (!hubRecord) {
		platform::logWarning("First enter date: the clock does not know the time yet; the date is set at the next "
							 "migration");
		return;
	}
	if (!m_waitingForFirstEnterDate) {
		m_waitingForFirstEnterDate = true;
		startRoutine(waitForFirstEnterDate());
	}
}

platform::Routine TimeManager::waitForFirstEnterDate() {
	while (!gotDateTime) {
		co_await platform::NextFrame{};
	}
	m_waitingForFirstEnterDate = false;
	if (DataLoader::playerData && DataLoader::playerData->firstEnterDate.isUnset()) {
		SetFirstEnterDate(*DataLoader::playerData);
		// The start-up's save came before the clock knew the date: without this one every start would
		// stamp a new date, and heroes that open after some days never would.
		if (DataLoader* hub = DataLoader::Instance()) {
			hub->SavePlayerData();
		}
	}
}
