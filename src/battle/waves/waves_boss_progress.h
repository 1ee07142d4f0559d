#pragma once

#include "platform/scene/object.h"
#include "ui/ui_links.h"

/// The run HUD's view of the boss cycle (its progress bar toward the next boss). It sits beside the
/// waves manager, which adds it when it wakes: the link's names are the manager's own fields, so the
/// manager cannot answer it itself.
class WavesBossProgress : public platform::Component, public BossProgressLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	bool bossInDaHause() const override;
	float bossDeadAtPoints() const override;
	float GetNextBossTargetPoints() const override;
};
