#pragma once

#include "core/data/game_kinds.h"
#include "ui/heroes/survivior_content.h"
#include "ui/list/ui_base_scroll_panel.h"
#include "ui/ui_links.h"

#include <algorithm>
#include <cstdint>
#include <memory>

/// The hero upgrade list of the heroes panel: one cell per hero definition, the free-upgrade offer
/// drawn after runs, the scroll to a hero and the unlock animation of a newly opened hero.
class UISurvivorUpgradePanel : public UIBaseScrollPanel<SurviviorContent>, public HeroListLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void onDisable() override;
	void CreateCells() override;
	void UpdateAllContent() override;
	std::int32_t GetCellCount() override;
	void UpdateInactiveButton() override;
	void SetRandomVideo() override;
	bool IsVideoUpgradeAvailable();
	platform::Routine ScrollToHero(std::int32_t heroIndex);
	void SetOpenedheroIcon(const Survivors& hero) override;
	bool animationCompleted() const override { return m_animationCompleted; }
	/// One unlock animation per opened hero: calls while it runs, or with none waiting, are ignored.
	void AnimateLastheroOpened() override;
	std::int32_t GetHeroIndex(HeroKind kind) const;
	void ActivateHeroCams(bool active) override;
	void SetScrollLocked(bool locked) override;

	/// The list's scroll content. The view's own reference to it follows a copy only once the view wakes,
	/// and the list may be built while its view sleeps under a hidden screen.
	platform::Ref<platform::RectTransform> content;
	HeroKind lastOpenedHeroType = HeroKind::AUTOMATIC;
	/// Content units per second of the scroll to a hero.
	float scrollSpeed = 2500.0f;
	/// The free-upgrade offer comes only above this player level.
	std::int32_t offerAbovePlayerLevel = 2;
	/// Game seconds between the unlock effect and the menu's refresh.
	float unlockSettleSeconds = 0.1f;

private:
	platform::Routine unlock();
	void offerTaken(const SurviviorContent& cell);

	/// Counts a running scroll for as long as its routine lives.
	struct ScrollCount {
		explicit ScrollCount(UISurvivorUpgradePanel& list) : m_list(&list) { ++list.m_scrolls; }
		~ScrollCount() {
			if (UISurvivorUpgradePanel* list = m_list.get()) {
				list->m_scrolls = std::max(list->m_scrolls - 1, 0);
			}
		}
		ScrollCount(const ScrollCount&) = delete;
		ScrollCount& operator=(const ScrollCount&) = delete;
		platform::Ref<UISurvivorUpgradePanel> m_list;
	};

	std::int32_t m_scrolls = 0;
	bool m_animationCompleted = true;
	bool m_unlocking = false;
};
