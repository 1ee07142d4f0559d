/*
 * Finds newly opened heroes and shows a popup for each once the game is idle. CheckOpenedHeroes
 * puts heroes not yet announced into heroesInQueue and starts the newHeroPopups coroutine, which
 * takes them from the front one by one. The queue and m_announced belong to the GUI rather than to
 * the coroutine, so stopping and restarting the sequence loses no waiting hero and repeats none.
 */
#include "battle/flow/game_manager.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/language/language_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_sprite.h"
#include "ui/menu/gui.h"
#include "ui/panels/panel_switch.h"
#include "ui/panels/pop_ups_panel.h"
#include "ui/ui_links.h"

#include <algorithm>
#include <cctype>

namespace Dazuzi {

namespace {

// Looks the hero up in the hub's own list and returns a pointer into it, so the result stays valid
// only while that list is unchanged. Null means no hub or no such hero.
const Survivors* definitionOf(HeroKind kind) {
	const DataLoader* hub = DataLoader::Instance();
	if (hub == nullptr) {
		return nullptr;
	}
	const auto it = std::find_if(hub->survivors.begin(), hub->survivors.end(),
								 [kind](const Survivors& s) { return s.heroType == kind; });
	return it == hub->survivors.end() ? nullptr : &*it;
}

std::string localisedName(const Survivors& hero) {
	const LanguageManager* language = LanguageManager::instance.get();
	// The key lookup can come back empty, and then the raw name is shown, as it is when there is
	// no language manager.
	const auto key = languageKeyFromName(hero.name);
	return language != nullptr && key ? language->GetLocalizedText(*key) : hero.name;
}

/// The hero's picture: its own icon when the sprites have it, else its portrait.
std::string pictureOf(const Survivors& hero) {
	if (platform::sprites().contains(hero.icon)) {
		return hero.icon;
	}
	// The kind's name is lower-cased to build the sprite name, so a kind named "Medic" would give
	// "portrait_medic". The unsigned char parameter matters because tolower is undefined for
	// negative char values.
	std::string kind(heroKindName(hero.heroType));
	std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
	return "portrait_" + kind;
}

} // namespace

void GUI::CheckOpenedHeroes() {
	DataLoader* hub = DataLoader::Instance();
	if (hub == nullptr) {
		return;
	}
	const std::vector<SaveData::HeroData> opened = hub->GetNewOpenedHeroes();
	if (!opened.empty()) {
		for (const Survivors& hero : hub->survivors) {
			for (const SaveData::HeroData& record : opened) {
				if (record.heroType != hero.heroType) {
					continue;
				}
				// Announced once: while it waits, while its popup is up, and after.
				if (std::find(m_announced.begin(), m_announced.end(), hero.heroType) == m_announced.end()) {
					m_announced.push_back(hero.heroType);
					heroesInQueue.push_back(hero.heroType);
					logEvent("Unlock_" + std::string(heroKindName(hero.heroType)));
				}
			}
		}
		// Only one sequence may drain the queue, so the old one is stopped first. The new one
		// waits for the idle mode and the delay again, then carries on with whatever is still
		// queued.
		stopRoutine(showLastHeroCor);
		showLastHeroCor = startRoutine(newHeroPopups());
		if (const PanelSwitch* tabs = PanelSwitch::instance.get()) {
			if (platform::RectTransform* content = tabs->heroscontent.get()) {
				// Scrolls the hero list back to its start sideways and keeps its height.
				content->setAnchoredPosition(platform::Vec2(0.0f, content->anchoredPosition().y));
			}
		}
		hub->SavePlayerData();
	}
	UpdateMenuContent();
}

platform::Routine GUI::newHeroPopups() {
	while (mode() != GameFlowLink::GameModes::Idle) {
		co_await platform::NextFrame{};
	}
	co_await platform::WaitSeconds{newHeroDelay};
	while (popupsLayerOpen()) {
		co_await platform::NextFrame{};
	}
	while (!heroesInQueue.empty()) {
		while (popupsLayerOpen()) {
			co_await platform::NextFrame{};
		}
		// The hero leaves the queue as its popup opens, so a sequence restarted meanwhile does not show it again.
		const HeroKind kind = heroesInQueue.front();
		heroesInQueue.erase(heroesInQueue.begin());
		PopUpsPanel* popups = popUpsPanel.get();
		const Survivors* hero = definitionOf(kind);
		// The hero has already left the queue here, so one without a definition, or with no popups
		// panel, is passed over and the loop moves on.
		if (popups != nullptr && hero != nullptr) {
			popups->OpenPopup();
			if (platform::GameObject* panel = popups->openHeroPanel.get()) {
				panel->setActive(true);
			}
			HeroListLink* heroes = findLink<HeroListLink>();
			if (heroes != nullptr) {
				heroes->SetOpenedheroIcon(*hero);
			}
			if (platform::Text* name = popups->heroName.get()) {
				name->setText(localisedName(*hero));
				name->setFont(LanguageManager::currentLanguage.font);
			}
			if (platform::Image* picture = popups->avtHero.get()) {
				picture->setSprite(std::string_view(pictureOf(*hero)));
			}
			// The list's unlock animation ends the popup; without the list, closing the popup does.
			while (heroes != nullptr ? !heroes->animationCompleted() : popupsLayerOpen()) {
				co_await platform::NextFrame{};
				// Looked up afresh after each frame, since the list may have gone in the meantime.
				// The loop condition then falls back to waiting for the popup to close.
				heroes = findLink<HeroListLink>();
			}
		}
	}
	showLastHeroCor = {};
}

} // namespace Dazuzi
