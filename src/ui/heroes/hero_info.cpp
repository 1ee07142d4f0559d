/*
 * Shows the card of one hero, taking its data from the SurviviorContent cell it was given.
 * SetContent stores the cell and writes what does not change with level, and activating the object
 * runs onEnable, which writes the figures through UpdateInfo and starts the unlock text.
 * SetContent must therefore come before Show, as onEnable does nothing without a cell. Upgrades
 * are handed to the cell, and PlayFx or UpdateInfo redraws the card afterwards. Disabling the card
 * stops its countdown.
 */
#include "ui/heroes/hero_info.h"

#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "core/language/language_manager.h"
#include "platform/base/colour.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/heroes/survivior_content.h"
#include "ui/heroes/ui_hero_info_perk.h"
#include "ui/list/ui_controller.h"

#include <cctype>
#include <string>

namespace {

constexpr platform::Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Colour kLockedStory{0.0f, 82.0f / 255.0f, 121.0f / 255.0f, 1.0f};

void show(const platform::Ref<platform::GameObject>& object, bool shown) {
	if (platform::GameObject* o = object.get()) {
		o->setActive(shown);
	}
}

template <class C> void showOwner(const platform::Ref<C>& component, bool shown) {
	if (C* c = component.get()) {
		c->gameObject().setActive(shown);
	}
}

void write(const platform::Ref<platform::Text>& label, const std::string& text) {
	if (platform::Text* t = label.get()) {
		t->setText(text);
	}
}

void interactable(const platform::Ref<platform::Button>& button, bool on) {
	if (platform::Button* b = button.get()) {
		b->setInteractable(on);
	}
}

void place(const platform::Ref<platform::Button>& button, float x) {
	if (platform::Button* b = button.get()) {
		if (auto* rect = b->gameObject().getComponent<platform::RectTransform>()) {
			rect->setAnchoredPosition(platform::Vec2(x, 0.0f));
		}
	}
}

void play(const platform::Ref<platform::GameObject>& effect) {
	if (platform::GameObject* fx = effect.get()) {
		// Switched off first because activating an object that is already active changes nothing,
		// and the effect would not start again.
		fx->setActive(false);
		fx->setActive(true);
	}
}

/// The text with its placeholder "x" (an x standing alone, not one inside a word) replaced by the level.
std::string withLevel(std::string text, const std::string& level) {
	const auto letter = [&](std::size_t i) {
		// An index past the end counts as no letter, so an x at the very end can match. The cast
		// keeps bytes above 127 from reaching isalpha as negative values, which is undefined.
		return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]));
	};
	for (std::size_t i = 0; i < text.size(); ++i) {
		if (text[i] == 'x' && (i == 0 || !letter(i - 1)) && !letter(i + 1)) {
			text.replace(i, 1, level);
			// Skips the inserted text. In "Reach x Level" with level "12" the x at 6 becomes two
			// characters, i moves to 7 and the loop goes on at 8. The x in "Max" is kept because a
			// letter stands before it.
			i += level.size() - 1;
		}
	}
	return text;
}

} // namespace

const Survivors* HeroInfo::survivor() const {
	const SurviviorContent* cell = surviviorContent.get();
	return cell != nullptr ? cell->definition() : nullptr;
}

void HeroInfo::SetContent(std::int32_t index, bool isLocked, SurviviorContent& content) {
	// Stored before survivor() is called, since that reads the definition through this cell.
	surviviorContent = &content;
	survivorIndex = index;
	const Survivors* hero = survivor();
	if (hero == nullptr) {
		return;
	}
	if (platform::Image* portrait = rawImage.get()) {
		portrait->setSprite(std::string_view(heroPortraitSprite(hero->heroType)));
	}
	for (const auto& [label, key] :
		 {std::pair{DescriptionText, hero->heroStory}, std::pair{shortDescriptionText, hero->shortDescriptionKey}}) {
		if (platform::Text* t = label.get()) {
			t->setText(localizedKey(key));
			t->setFont(LanguageManager::currentLanguage.font);
		}
	}
	// Kept for dayCountdown, which puts it in front of the remaining time every second without
	// looking it up again.
	opensInTranslate = localizedKey("Opens_in");
	write(heroname, localizedKey(hero->fullname));
	SetIsLocked(isLocked);
}

void HeroInfo::SetIsLocked(bool isLocked) {
	if (isLocked) {
		if (platform::Text* t = lockedStripeText.get()) {
			t->setFont(LanguageManager::currentLanguage.font);
		}
	}
	if (platform::RectTransform* story = descriptionRect.get()) {
		story->setHeight(isLocked ? lockedStoryHeight : openedStoryHeight);
	}
	if (platform::Text* t = DescriptionText.get()) {
		t->setColour(isLocked ? kLockedStory : kWhite);
	}
	// A first setting by lock state alone; UpdateInfo later narrows both buttons by the hero's
	// level and the video's availability.
	showOwner(buttonVideoUpgrade, !isLocked);
	interactable(buttonUpgrade, !isLocked);
	show(lockedStripe, isLocked);
	show(inactivePowerPlashka, isLocked);
	show(activePowerPlashka, !isLocked);
	if (const UIController* controller = UIController::instance.get()) {
		const ActiveInactive& look = controller->multiplyImages.popup;
		if (platform::Image* background = popupImage.get(); background != nullptr) {
			const std::string& sprite = isLocked ? look.inactive : look.active;
			// An empty sprite name leaves the present background in place.
			if (!sprite.empty()) {
				background->setSprite(std::string_view(sprite));
			}
		}
	}
}

void HeroInfo::onEnable() {
	const SurviviorContent* cell = surviviorContent.get();
	const Survivors* hero = survivor();
	if (cell == nullptr || hero == nullptr) {
		return;
	}
	UpdateInfo();
	const platform::GameObject* offer = cell->fakeVideoUpgrade.get();
	// The card follows the cell's own offer object, and activeInHierarchy is also false when a
	// parent of that object is hidden. With an offer the buttons stand at -offerButtonsX and
	// +offerButtonsX, otherwise both at 0.
	const bool offered = offer != nullptr && offer->activeInHierarchy();
	place(buttonUpgrade, offered ? -offerButtonsX : 0.0f);
	place(buttonVideoUpgrade, offered ? offerButtonsX : 0.0f);
	if (!cell->opened()) {
		// A level requirement is fixed text and is written once; any other way of opening runs
		// down with time and needs a routine.
		if (hero->heroOpenType == HeroOpenType::Level) {
			write(lockedStripeText,
				  withLevel(localizedKey("Reach_x_Level_to_Unlock"), std::to_string(hero->requiredLevelToOpen)));
		} else {
			startRoutine(dayCountdown());
		}
	}
	if (UIController* controller = UIController::instance.get()) {
		controller->Scale(transform());
	}
}

void HeroInfo::onDisable() {
	// The next onEnable may start a countdown again, and an old one left running would write to
	// the same label.
	stopAllRoutines();
}

void HeroInfo::Show() {
	platform::GameObject* dim = layer.get();
	// The dim layer's own state tells whether the card is already up. Without a layer the card
	// takes the path below, which works for a hidden card too.
	if (dim != nullptr && !dim->activeSelf()) {
		gameObject().setActive(true);
		dim->setActive(true);
		return;
	}
	// Shown again while up: the card refills itself.
	gameObject().setActive(false);
	gameObject().setActive(true);
}

void HeroInfo::Close() {
	gameObject().setActive(false);
	// Switched off along with the card, so that the next Show sees it as closed.
	if (platform::GameObject* dim = layer.get()) {
		dim->setActive(false);
	}
}

void HeroInfo::UpdateInfo() {
	const SurviviorContent* cell = surviviorContent.get();
	if (cell == nullptr) {
		return;
	}
	const std::int32_t level = cell->level();
	const bool top = cell->atTop();
	const double power = static_cast<double>(cell->GetLevelPower(level)) * cell->num;
	// Both labels get the same figure because SetIsLocked shows either the active or the inactive
	// plate.
	write(currentPowerText, AbbreviationUtility::AbbreviateNumber(power, 2));
	write(currentPowerTextInactive, AbbreviationUtility::AbbreviateNumber(power, 2));
	if (!top) {
		// The next level is read only below the top. With level powers 120 and 150 and num at 2,
		// the card shows a power of 240 and a gain of "+60".
		const double gain =
			static_cast<double>(cell->GetLevelPower(level + 1) - cell->GetLevelPower(level)) * cell->num;
		write(newPower, "+" + AbbreviationUtility::AbbreviateNumber(gain, 2));
		const Survivors* hero = survivor();
		const auto cost = hero != nullptr ? hero_upgrade::levelsOf(*hero).Cost(level) : std::nullopt;
		// A level with no cost entry, or a cell with no hero, is shown as 0.
		write(costText, AbbreviationUtility::AbbreviateNumber(cost.value_or(0), 3));
	} else if (platform::Text* gain = newPower.get()) {
		gain->setText(localizedKey("Max_Maximum"));
		gain->setFont(LanguageManager::currentLanguage.font);
	}
	interactable(buttonUpgrade, !top && cell->opened());
	if (platform::Text* cost = costText.get()) {
		cost->gameObject().setActive(!top);
	}
	// Sets only whether the button can be pressed and how it looks. Whether it is seen is decided
	// below, so an opened hero under the top level keeps the button in view while no video is
	// available.
	SetVideoButton(!top && cell->IsVideoAvailable());
	write(levelText, std::to_string(level));
	showOwner(buttonVideoUpgrade, cell->opened() && !top);
	if (UIHeroInfoPerkController* rows = perks.get()) {
		rows->UpdateAllContent();
	}
}

void HeroInfo::SetVideoButton(bool active) {
	interactable(buttonVideoUpgrade, active);
	const UIController* controller = UIController::instance.get();
	if (controller == nullptr) {
		return;
	}
	const auto& sprites = controller->multiplyImages.upgrageButtons;
	const auto pick = [&](std::size_t entry, const platform::Ref<platform::Image>& image) {
		// The index is checked against the list, so a shorter list leaves that picture as it is.
		if (entry < sprites.size() && image.get() != nullptr) {
			const std::string& sprite = active ? sprites[entry].active : sprites[entry].inactive;
			if (!sprite.empty()) {
				image->setSprite(std::string_view(sprite));
			}
		}
	};
	pick(2, imageVideo);
	pick(1, imageVideoUpgradeButton);
}

void HeroInfo::PlayFx(bool rewarded) {
	play(upgradeFx);
	play(rewarded ? videoUpgradeButtonFx : upgradeButtonFx);
	SetVideoButton(!rewarded);
	// Runs last, so with a cell set it is the cell's state after the upgrade that decides how the
	// video button ends up.
	UpdateInfo();
}

void HeroInfo::Upgrade(bool rewarded) {
	if (SurviviorContent* cell = surviviorContent.get()) {
		cell->Upgrade(rewarded);
	}
}

std::int32_t HeroInfo::GetCurrentHeroLevel() const {
	const SurviviorContent* cell = surviviorContent.get();
	return cell != nullptr ? cell->level() : 0;
}

platform::Routine HeroInfo::dayCountdown() {
	// Until the date has arrived there is no current time to measure from, so the label keeps its
	// text and the routine looks again each frame.
	while (!TimeManager::gotDateTime) {
		co_await platform::NextFrame{};
	}
	// Nothing to count until the first entry is dated.
	std::optional<TimeSpan> left;
	while (!left) {
		// Looked up afresh on each pass, because the cell or the player's data can change during
		// the waits; if either is gone the countdown ends.
		const Survivors* hero = survivor();
		if (hero == nullptr || !DataLoader::playerData) {
			co_return;
		}
		left = heroOpensIn(DataLoader::playerData->firstEnterDate, hero->daysToOpen, TimeManager::gotDateTime,
						   TimeManager::CurrentDateTime);
		if (!left) {
			co_await platform::WaitSeconds{1.0f};
		}
	}
	// The remainder is counted down here and not read from the clock again. From 2.5 seconds the
	// label is written at 2.5, 1.5 and 0.5, then the loop ends and the last text stays. Nothing is
	// written when no time is left at the start.
	while (*left > TimeSpan::Zero()) {
		write(lockedStripeText, opensInTranslate + "\n" + heroCountdownText(*left));
		co_await platform::WaitSeconds{1.0f};
		*left = *left - TimeSpan::FromSeconds(1.0);
	}
}
