/*
 * Forwards the progress bar's questions to the waves manager on the same object, answering false
 * or 0 without one.
 */
#include "battle/waves/waves_boss_progress.h"

#include "battle/waves/waves_manager.h"

namespace {

// Searched on every call instead of stored, so a cloned component finds its own object's manager.
const WavesManager* manager(const platform::Component& self) {
	return self.getComponent<WavesManager>();
}

} // namespace

bool WavesBossProgress::bossInDaHause() const {
	const WavesManager* waves = manager(*this);
	return waves != nullptr && waves->bossInDaHause;
}

float WavesBossProgress::bossDeadAtPoints() const {
	const WavesManager* waves = manager(*this);
	return waves != nullptr ? static_cast<float>(waves->bossDeadAtPoints) : 0.0f;
}

float WavesBossProgress::GetNextBossTargetPoints() const {
	const WavesManager* waves = manager(*this);
	return waves != nullptr ? static_cast<float>(waves->GetNextBossTargetPoints()) : 0.0f;
}
