/*
 * Runs the hero list: it builds and refreshes the cells, gives one of them the free video upgrade,
 * scrolls to a hero and plays the unlock sequence. SetOpenedheroIcon must name the new hero before
 * AnimateLastheroOpened starts that sequence. Scrolling and unlocking are routines spread over
 * frames; they meet through the scroll count, which the unlock waits on, and two flags that tell
 * whether an unlock is running or done.
 */
#include "ui/heroes/ui_survivor_upgrade_panel.h"

#include "battle/flow/game_manager.h"
#include "core/data/data_loader.h"
#include "core/sound/sound_manager.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_image.h"
#include "services/analytics_manager.h"
#include "ui/menu/gui.h"
#include "ui/panels/pop_ups_panel.h"

#include <algorithm>

void UISurvivorUpgradePanel::CreateCells() {
	if (platform::ScrollRect* view = scrollRect.get(); view != nullptr && content.get() != nullptr) {
		view->setContent(content.get());
	}
	UIBaseScrollPanel<SurviviorContent>::CreateCells();
	UpdateAllContent();
	UpdateInactiveButton();
}

std::int32_t UISurvivorUpgradePanel::GetCellCount() {
	const DataLoader* hub = DataLoader::Instance();
	return hub != nullptr ? static_cast<std::int32_t>(hub->survivors.size()) : 0;
}

void UISurvivorUpgradePanel::UpdateAllContent() {
	for (const auto& ref : dataArray) {
		if (SurviviorContent* cell = ref.get()) {
			cell->UpdateContent();
		}
	}
}

void UISurvivorUpgradePanel::UpdateInactiveButton() {
	for (const auto& ref : dataArray) {
		if (SurviviorContent* cell = ref.get()) {
			cell->UpdateInactiveButton();
		}
	}
}

void UISurvivorUpgradePanel::offerTaken(const SurviviorContent& cell) {
	startRoutine(ScrollToHero(cell.cellIndex()));
	if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
		analytics->LogEvent("AddedVideoButton", {{"Hero", std::string(heroKindName(cell.type))}});
	}
}

// Every offer is withdrawn first, so this draw leaves at most one cell with an offer. Before the
// tutorial is finished, or at a player level not above the limit, none is given.
void UISurvivorUpgradePanel::SetRandomVideo() {
	std::vector<SurviviorContent*> candidates;
	for (const auto& ref : dataArray) {
		if (SurviviorContent* cell = ref.get()) {
			cell->SetVideoButton(false);
			candidates.push_back(cell);
		}
	}
	const GameManager* flow = GameManager::instance.get();
	const DataLoader* hub = DataLoader::Instance();
	if (flow == nullptr || hub == nullptr || !flow->IsTutorialCompleted() ||
		hub->GetCurrentPlayerLevel() <= offerAbovePlayerLevel) {
		return;
	}
	while (!candidates.empty()) {
		const int drawn = platform::random().range(0, static_cast<int>(candidates.size()));
		SurviviorContent* cell = candidates[static_cast<std::size_t>(drawn)];
		if (cell->SetVideoButton(true)) {
			offerTaken(*cell);
			return;
		}
		// A cell that refused is taken out of the draw, so the loop ends even when every hero is
		// locked or at the top.
		candidates.erase(candidates.begin() + drawn);
	}
}

// More than a query: each time it finds an offer it also scrolls to that cell and logs the event.
bool UISurvivorUpgradePanel::IsVideoUpgradeAvailable() {
	for (const auto& ref : dataArray) {
		if (const SurviviorContent* cell = ref.get(); cell != nullptr && cell->IsVideoAvailable()) {
			offerTaken(*cell);
			return true;
		}
	}
	return false;
}

platform::Routine UISurvivorUpgradePanel::ScrollToHero(std::int32_t heroIndex) {
	// Counted while it runs, so that the unlock animation can wait for it.
	const ScrollCount counted(*this);
	const platform::ScrollRect* view = scrollRect.get();
	// Held as a Ref and tested again after each wait, because the content can disappear between
	// frames.
	const platform::Ref<platform::RectTransform> moved(view != nullptr ? view->content() : nullptr);
	if (moved.get() == nullptr) {
		co_return;
	}
	moved->setAnchoredPosition(platform::Vec2(0.0f, moved->anchoredPosition().y));
	co_await platform::NextFrame{};
	if (moved.get() == nullptr) {
		co_return;
	}
	const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	const auto* menuRect = gui != nullptr ? gui->gameObject().getComponent<platform::RectTransform>() : nullptr;
	const platform::RectTransform* cell = cellTemplate.get();
	if (menuRect == nullptr || cell == nullptr) {
		co_return;
	}
	const float step = cell->rect().size.x + distanceBetweenCells;
	// Also protects the division by step below.
	if (step <= 0.0f) {
		co_return;
	}
	// With a step of 200, a gap of 20 and a menu 1000 wide, hero 9 gives -(10 - 5) x 200 = -1000
	// and a stop at -960. Hero 3 gives 200 and a stop at 240; that is not negative, so the list
	// stays at its start.
	const float target = -(static_cast<float>(heroIndex) + 1.0f - menuRect->rect().size.x / step) * step;
	const float stopAt = target + 2.0f * distanceBetweenCells;
	if (stopAt >= 0.0f) {
		co_return;
	}
	while (moved.get() != nullptr && moved->anchoredPosition().x > stopAt) {
		const float dt = gameObject().world().time().deltaTime();
		// The clamp keeps a long frame from carrying the list past the target; the loop ends as
		// soon as x reaches stopAt, two gaps earlier.
		const float x = std::max(moved->anchoredPosition().x - scrollSpeed * dt, target);
		moved->setAnchoredPosition(platform::Vec2(x, moved->anchoredPosition().y));
		co_await platform::WaitSeconds{dt * 0.5f};
	}
}

void UISurvivorUpgradePanel::SetOpenedheroIcon(const Survivors& hero) {
	lastOpenedHeroType = hero.heroType;
	// Clearing this allows AnimateLastheroOpened to play again for the new hero.
	m_animationCompleted = false;
	const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	const PopUpsPanel* popups = gui != nullptr ? gui->popUpsPanel.get() : nullptr;
	if (popups != nullptr) {
		if (platform::Image* picture = popups->avtHero.get()) {
			picture->setSprite(std::string_view(heroPortraitSprite(hero.heroType)));
		}
	}
}

void UISurvivorUpgradePanel::AnimateLastheroOpened() {
	// Repeated calls during or after the sequence do nothing, so each opened hero is animated
	// once.
	if (m_unlocking || m_animationCompleted) {
		return;
	}
	m_unlocking = true;
	startRoutine(unlock());
}

platform::Routine UISurvivorUpgradePanel::unlock() {
	const std::int32_t index = GetHeroIndex(lastOpenedHeroType);
	if (GameFlowLink* flow = findLink<GameFlowLink>()) {
		flow->Reset();
	}
	startRoutine(ScrollToHero(index));
	// The effect waits until no scroll is running, so that it plays on a cell already brought into
	// view.
	while (m_scrolls > 0) {
		co_await platform::NextFrame{};
	}
	// The index is 0 when no cell matches, so this test matters for an empty list.
	if (static_cast<std::size_t>(index) < dataArray.size()) {
		if (SurviviorContent* cell = dataArray[static_cast<std::size_t>(index)].get()) {
			if (platform::GameObject* fx = cell->unlockFX.get()) {
				// Switching the object off and on restarts an effect that was left active.
				fx->setActive(false);
				fx->setActive(true);
			}
		}
	}
	if (SoundManager* sound = SoundManager::Instance()) {
		sound->PlaySound(sound->newHeroOpened, -1.0f);
	}
	co_await platform::WaitSeconds{unlockSettleSeconds};
	if (Dazuzi::GUI* gui = Dazuzi::GUI::instance.get()) {
		gui->UpdateMenuContent();
	}
	// Set only after the menu content is refreshed, so completion is not reported ahead of that
	// refresh.
	m_animationCompleted = true;
	m_unlocking = false;
	if (lastOpenedHeroType == HeroKind::SNIPER) {
		if (RateUsLink* rate = findLink<RateUsLink>()) {
			rate->Show();
		}
	}
}

// An unknown kind gives 0, the first cell, not an error value.
std::int32_t UISurvivorUpgradePanel::GetHeroIndex(HeroKind kind) const {
	for (std::size_t i = 0; i < dataArray.size(); ++i) {
		if (const SurviviorContent* cell = dataArray[i].get(); cell != nullptr && cell->type == kind) {
			return static_cast<std::int32_t>(i);
		}
	}
	return 0;
}

void UISurvivorUpgradePanel::onDisable() {
	// Routines end with the list; an unlock cut short still counts as done, so the menu does not wait.
	m_scrolls = 0;
	if (m_unlocking) {
		// Left set, this flag would make AnimateLastheroOpened return early from then on.
		m_unlocking = false;
		m_animationCompleted = true;
	}
}

void UISurvivorUpgradePanel::ActivateHeroCams(bool active) {
	for (const auto& ref : dataArray) {
		if (SurviviorContent* cell = ref.get()) {
			cell->ActivateCamera(active);
		}
	}
}

// Only the user's own scrolling is blocked; ScrollToHero sets the content's position directly.
void UISurvivorUpgradePanel::SetScrollLocked(bool locked) {
	if (platform::ScrollRect* view = scrollRect.get()) {
		view->setUserScrollEnabled(!locked);
	}
}
