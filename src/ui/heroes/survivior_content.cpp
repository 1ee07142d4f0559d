/*
 * Fills one cell of the hero list from two sources: the definition found by the cell's index and
 * the saved record found by the hero's type. SetContent binds the index and type, and
 * UpdateContent then redraws the cell, so the binding must come first. Paid and free level steps
 * both end in afterLevelUp, which redraws the cell and, if it shows this hero, the info card. The
 * hero panel is given finished texts, partly read back from the cell's own labels, so the cell has
 * to be redrawn before the panel. Offer state, power multiplier and countdown handle are kept
 * between calls.
 */
#include "ui/heroes/survivior_content.h"

#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "core/language/language_keys_enum.h"
#include "core/language/language_manager.h"
#include "platform/animation/animator.h"
#include "platform/base/colour.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "platform/ui/ui_sprite.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/heroes/hero_info.h"
#include "ui/heroes/hero_panel.h"
#include "ui/heroes/ui_not_enough_money.h"
#include "ui/list/ui_controller.h"
#include "ui/menu/gui.h"

#include <algorithm>
#include <cctype>

namespace {

using Outcome = hero_upgrade::Purchase::Outcome;

// An empty reference is skipped, so a cell works without every scene object being set.
void show(const platform::Ref<platform::GameObject>& object, bool shown) {
	if (platform::GameObject* o = object.get()) {
		o->setActive(shown);
	}
}

void write(const platform::Ref<platform::Text>& label, const std::string& text) {
	if (platform::Text* t = label.get()) {
		t->setText(text);
	}
}

void writeInLanguageFont(const platform::Ref<platform::Text>& label, const std::string& text) {
	if (platform::Text* t = label.get()) {
		t->setText(text);
		t->setFont(LanguageManager::currentLanguage.font);
	}
}

// A true result also proves the reference is set, so callers use the animator afterwards without a
// null check of their own.
bool animatorShown(const platform::Ref<platform::Animator>& animator) {
	const platform::Animator* a = animator.get();
	return a != nullptr && a->gameObject().activeInHierarchy();
}

// The result points into the controller's own list, so use it at once and do not keep it. It is
// nullptr when there is no controller or the list is too short.
const ActiveInactive* upgradeSprites(std::size_t entry) {
	const UIController* controller = UIController::instance.get();
	if (controller == nullptr || entry >= controller->multiplyImages.upgrageButtons.size()) {
		return nullptr;
	}
	return &controller->multiplyImages.upgrageButtons[entry];
}

// An empty sprite name leaves the picture that is already there.
void setSprite(const platform::Ref<platform::Image>& image, const std::string& sprite) {
	if (platform::Image* i = image.get(); i != nullptr && !sprite.empty()) {
		i->setSprite(std::string_view(sprite));
	}
}

} // namespace

std::string heroPortraitSprite(HeroKind kind) {
	std::string name(heroKindName(kind));
	// The character is taken as unsigned char because std::tolower is undefined for negative char
	// values.
	std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
	return "portrait_" + name;
}

// A name that matches no language key also comes back unchanged, so the label shows the key's name
// instead of staying blank.
std::string localizedKey(const std::string& keyName) {
	const LanguageManager* language = LanguageManager::instance.get();
	const auto key = languageKeyFromName(keyName);
	return language != nullptr && key ? language->GetLocalizedText(*key) : keyName;
}

// The pointer goes into the loader's list and is nullptr for a negative or too large index or
// without a loader. Callers test it before use.
const Survivors* SurviviorContent::definition() const {
	const DataLoader* hub = DataLoader::Instance();
	const auto index = static_cast<std::size_t>(cellIndex());
	return hub != nullptr && cellIndex() >= 0 && index < hub->survivors.size() ? &hub->survivors[index] : nullptr;
}

std::int32_t SurviviorContent::level() const {
	return hero_upgrade::savedLevel(type);
}

bool SurviviorContent::opened() const {
	return hero_upgrade::isOpened(type);
}

// A saved level above the maximum counts as the top as well.
bool SurviviorContent::atTop() const {
	return level() >= hero_upgrade::maxLevel();
}

float SurviviorContent::GetLevelPower(std::int32_t atLevel) const {
	const Survivors* hero = definition();
	return hero != nullptr ? hero_upgrade::levelsOf(*hero).GetLevelPower(atLevel) : 0.0f;
}

bool SurviviorContent::IsEnoughMoney() const {
	const DataLoader* hub = DataLoader::Instance();
	return hub != nullptr && hero_upgrade::isEnoughMoney(*hub, type);
}

std::string SurviviorContent::localizedName() const {
	const Survivors* hero = definition();
	return hero != nullptr ? localizedKey(hero->name) : std::string();
}

// Both numbers are scaled by num, which UpdateContent refreshes first. With power 100 now, 110 at
// the next level and num 1.5, the text is built from 150 and a gain of 15. A locked hero or one at
// the top gets no gain.
std::string SurviviorContent::PowerText(bool withGain) const {
	const std::int32_t at = level();
	const double power = static_cast<double>(GetLevelPower(at)) * num;
	std::optional<double> gain;
	if (withGain && !atTop() && opened()) {
		gain = static_cast<double>(GetLevelPower(at + 1) - GetLevelPower(at)) * num;
	}
	return heroPowerText(power, gain);
}

void SurviviorContent::SetContent(std::int32_t index) {
	UIScrollCell::SetContent(index);
	const Survivors* hero = definition();
	if (hero == nullptr) {
		return;
	}
	// Level, opened state and affordability are all looked up by type, so it must be set before
	// UpdateContent runs.
	type = hero->heroType;
	const std::string picture = heroPortraitSprite(type);
	// A definition whose icon is not among the loaded sprites falls back to the portrait.
	const std::string icon = platform::sprites().contains(hero->icon) ? hero->icon : picture;
	setSprite(heroIcon, icon);
	setSprite(ava, icon);
	setSprite(rawImage, picture);
	UpdateContent();
	// A cell bound to another hero must not carry over the offer of the previous one.
	SetVideoButton(false);
}

void SurviviorContent::UpdateContent() {
	const Survivors* hero = definition();
	if (hero == nullptr) {
		return;
	}
	SetLocalizedText();
	DisableCharacter(opened());
	if (atTop()) {
		SetVideoButton(false);
	}
	// The flag is cleared here because the branch for the top level does not call
	// UpdateInactiveButton; below the top that call sets it again.
	if (animatorShown(upgradeButtonAnimator)) {
		upgradeButtonAnimator->setBool("Active", false);
	}
	if (atTop()) {
		writeInLanguageFont(costText, localizedKey("Max_Maximum"));
	} else {
		UpdateInactiveButton();
		const DataLoader* hub = DataLoader::Instance();
		// When no cost is found for the level, the label shows the number 0.
		const auto cost = hub != nullptr ? hero_upgrade::levelsOf(*hero).Cost(level()) : std::nullopt;
		write(costText, AbbreviationUtility::AbbreviateNumber(cost.value_or(0), 3));
	}
	SetPerk(level());
	if (const DataLoader* hub = DataLoader::Instance()) {
		// This has to precede PowerText, which multiplies by num; otherwise the label would show
		// the power with the old multiplier.
		num = hero_upgrade::powerMultiplier(*hub);
	}
	write(newLevelPowerText, PowerText(true));
	write(levelText, std::to_string(level()));
	if (hero->heroOpenType == HeroOpenType::Day && !opened()) {
		// The running countdown is stopped before another starts, so repeated redraws never leave
		// two of them writing the same label. An inactive cell starts none and gets its countdown
		// at the next redraw while active.
		stopRoutine(dayHeroCor);
		dayHeroCor = {};
		if (gameObject().activeInHierarchy()) {
			dayHeroCor = startRoutine(dayCountdown());
		}
	}
}

void SurviviorContent::SetLocalizedText() {
	const Survivors* hero = definition();
	if (hero == nullptr) {
		return;
	}
	const std::string name = localizedKey(hero->name);
	write(heroNameText, name);
	write(lockedNameText, name);
	// For a hero opened by day the same label belongs to dayCountdown, so only its font is set
	// here.
	if (hero->heroOpenType == HeroOpenType::Level) {
		write(levelRequiredText, "Locked");
	}
	if (platform::Text* label = levelRequiredText.get()) {
		label->setFont(LanguageManager::currentLanguage.font);
	}
}

// True gives the opened look and false the locked one. The two groups of objects are switched in
// opposite directions, so the opened and locked names do not overlap.
void SurviviorContent::DisableCharacter(bool isOpened) {
	if (platform::Button* button = upgradeButton.get()) {
		button->gameObject().setActive(isOpened);
	}
	show(infoButton, isOpened);
	show(currentlevel, isOpened);
	if (platform::Text* name = heroNameText.get()) {
		name->gameObject().setActive(isOpened);
	}
	show(newLevelPower, isOpened);
	show(lockObj, !isOpened);
	show(levelRequired, !isOpened);
	show(lockedName, !isOpened);
}

void SurviviorContent::UpdateInactiveButton() {
	const ActiveInactive* cellSprites = upgradeSprites(0);
	const ActiveInactive* cardSprites = upgradeSprites(3);
	// The card may be showing another hero, so its button is touched only when it belongs to this
	// cell.
	HeroInfo* card = cardShowsMe() ? heroInfo.get() : nullptr;
	const bool top = atTop();
	// Affordability drives the cost colour and the animator only; the sprites and the tap depend
	// on whether the hero is at the top.
	const bool affordable = !top && opened() && IsEnoughMoney();
	if (platform::Text* cost = costText.get(); cost != nullptr && affordable) {
		cost->setColour(platform::Colour{1.0f, 1.0f, 1.0f, 1.0f});
	}
	if (animatorShown(upgradeButtonAnimator)) {
		upgradeButtonAnimator->setBool("Active", affordable);
	}
	if (cellSprites != nullptr) {
		setSprite(imageUpgradeButton, top ? cellSprites->inactive : cellSprites->active);
	}
	if (card != nullptr && cardSprites != nullptr) {
		setSprite(card->imageUpgradeButton, top ? cardSprites->inactive : cardSprites->active);
	}
	// Below the top a tap always answers: the step, or the not-enough-gold popup.
	if (platform::Button* button = upgradeButton.get()) {
		button->setInteractable(!top);
	}
}

// The request is refused for a locked hero or one at the top. The list relies on the false result
// to draw another cell.
bool SurviviorContent::SetVideoButton(bool active) {
	const bool offered = active && opened() && !atTop();
	show(fakeVideoUpgrade, offered);
	canMakeVideoUpgrade = offered;
	return offered;
}

void SurviviorContent::SetPerk(std::int32_t atLevel) {
	// Whole perks only: a maximum of 110 with 25 levels per perk gives 4. A zero or negative
	// setting gives none and avoids the division.
	const std::int32_t perks = levelsPerPerk > 0 ? hero_upgrade::maxLevel() / levelsPerPerk : 0;
	const PerkProgress progress = heroPerkProgress(atLevel, levelsPerPerk, perks);
	if (platform::Image* perk = imagePerk.get()) {
		perk->gameObject().setActive(progress.lastPerk >= 0);
		const UIController* controller = UIController::instance.get();
		// The sign is tested before the cast, since -1, meaning no perk yet, would turn into a
		// huge index.
		if (progress.lastPerk >= 0 && controller != nullptr &&
			static_cast<std::size_t>(progress.lastPerk) < controller->multiplyImages.perks.size()) {
			perk->setSprite(std::string_view(controller->multiplyImages.perks[progress.lastPerk].active));
			perk->setNativeSize();
		}
	}
	if (platform::Image* bar = imagePerkFillBar.get()) {
		bar->setFillAmount(progress.fill);
		if (auto* rect = bar->gameObject().getComponent<platform::RectTransform>()) {
			// With the default tunes, a step of 10 puts the bar at 10 x 7 - 180 = -110. Only x
			// moves; y keeps its scene value.
			const float x = static_cast<float>(progress.step) * perkBarStep + perkBarStart;
			rect->setAnchoredPosition(platform::Vec2(x, rect->anchoredPosition().y));
		}
	}
}

void SurviviorContent::ActivateCamera(bool) {}

void SurviviorContent::Upgrade(bool rewarded) {
	DataLoader* hub = DataLoader::Instance();
	if (hub == nullptr || !opened() || atTop()) {
		return;
	}
	// The free path returns before any gold is touched. Its callbacks hold a Ref instead of a bare
	// this, because the cell may be gone when the answer arrives.
	if (rewarded) {
		// Asked again when the answer comes: still this cell's offer, and the hero still takes a level.
		m_freeLevel.Request(
			type,
			[self = platform::Ref<SurviviorContent>(this)] {
				const SurviviorContent* cell = self.get();
				return cell != nullptr && cell->canMakeVideoUpgrade;
			},
			[self = platform::Ref<SurviviorContent>(this)] {
				if (SurviviorContent* cell = self.get()) {
					// The offer is spent with its level; it stays in sight a moment longer.
					cell->canMakeVideoUpgrade = false;
					// If this level is the top, the redraw inside withdraws the offer at once,
					// without the short delay.
					cell->afterLevelUp(true);
					cell->startRoutine(cell->hideOfferSoon());
				}
			});
		return;
	}
	const hero_upgrade::Purchase result = BuyLevel();
	// The popup receives the missing sum and this cell, and calls BuyLevel on it again after a
	// trade.
	if (result.outcome == Outcome::NotEnoughGold) {
		if (UINotEnoughMoney* popup = UINotEnoughMoney::find()) {
			popup->Open(*this, result.missing);
		}
	}
	refreshOpenScreens();
}

// Only an Upgraded outcome redraws anything. Other outcomes are handed back for the caller to
// handle, as Upgrade and the gold trade do.
hero_upgrade::Purchase SurviviorContent::BuyLevel() {
	DataLoader* hub = DataLoader::Instance();
	if (hub == nullptr) {
		return {};
	}
	const hero_upgrade::Purchase result = hero_upgrade::BuyLevel(*hub, type);
	if (result.outcome == Outcome::Upgraded) {
		afterLevelUp(false);
	}
	return result;
}

bool SurviviorContent::IncreaseLevel(bool rewarded) {
	DataLoader* hub = DataLoader::Instance();
	if (hub == nullptr || !hero_upgrade::RaiseLevel(*hub, type)) {
		return false;
	}
	afterLevelUp(rewarded);
	return true;
}

// Expects the record to hold the new level already, since every text is read from it again.
void SurviviorContent::afterLevelUp(bool rewarded) {
	UpdateContent();
	if (Dazuzi::GUI* gui = Dazuzi::GUI::instance.get()) {
		gui->UpgradeTutorialComplete();
	}
	if (cardShowsMe()) {
		heroInfo->PlayFx(rewarded);
		heroInfo->UpdateInfo();
	}
}

// Does nothing while the heroes panel is closed. The cost is copied from the cell's label, so
// UpdateContent must have written it before; at the top that label holds a word instead of a
// price, and the panel gets no cost.
void SurviviorContent::refreshOpenScreens() const {
	if (!Dazuzi::GUI::isOpenHerosPanel) {
		return;
	}
	HeroPanel* panel = HeroPanel::instance.get();
	if (panel == nullptr) {
		return;
	}
	const Survivors* hero = definition();
	if (hero == nullptr) {
		return;
	}
	const std::string typeName(heroKindName(type));
	const std::string levelString = std::to_string(level());
	if (atTop()) {
		panel->UpdatePanelElementsMaxLevel(localizedName(), PowerText(false), typeName, levelString, cellIndex());
	} else {
		const std::string cost = costText.get() != nullptr ? costText->text() : std::string();
		panel->UpdatePanelElements(localizedName(), PowerText(true), typeName, levelString, cellIndex(), cost);
	}
}

void SurviviorContent::OnContentClick() {
	if (!Dazuzi::GUI::isOpenHerosPanel) {
		return;
	}
	// A hero at the top is not handed to TakeIt, but its texts are still sent to the panel below.
	if (HeroPanel* panel = HeroPanel::instance.get(); panel != nullptr && !atTop()) {
		panel->TakeIt(*this);
	}
	refreshOpenScreens();
}

void SurviviorContent::OpenHeroInfo(bool isLocked) {
	if (HeroPanel* panel = HeroPanel::instance.get()) {
		panel->TakeIt(*this);
		refreshOpenScreens();
		panel->OnLockedClick(cellIndex(), isLocked);
	}
	if (HeroInfo* card = heroInfo.get()) {
		card->SetContent(cellIndex(), isLocked, *this);
		card->Show();
	}
	// Comes last because cardShowsMe needs the card to be active and tied to this cell; earlier,
	// the card's button would be left out.
	UpdateInactiveButton();
}

bool SurviviorContent::cardShowsMe() const {
	const HeroInfo* card = heroInfo.get();
	return card != nullptr && card->gameObject().activeInHierarchy() && card->surviviorContent.get() == this;
}

void SurviviorContent::onDisable() {
	// The handle is dropped so that a later UpdateContent does not try to stop a countdown from
	// before the cell was hidden.
	dayHeroCor = {};
}

platform::Routine SurviviorContent::hideOfferSoon() {
	co_await platform::WaitSeconds{offerHideDelay};
	SetVideoButton(false);
	// The card is refreshed whichever hero it shows, as long as it is open.
	if (HeroInfo* card = heroInfo.get(); card != nullptr && card->gameObject().activeInHierarchy()) {
		card->UpdateInfo();
	}
}

platform::Routine SurviviorContent::dayCountdown() {
	// This wait lets UpdateContent store the handle before the lines below can clear it.
	co_await platform::NextFrame{};
	while (!TimeManager::gotDateTime) {
		co_await platform::NextFrame{};
	}
	const Survivors* hero = definition();
	while (hero != nullptr && DataLoader::playerData && !opened()) {
		// Nothing is counted until the first entry is dated.
		const std::optional<TimeSpan> left = heroOpensIn(DataLoader::playerData->firstEnterDate, hero->daysToOpen,
														 TimeManager::gotDateTime, TimeManager::CurrentDateTime);
		if (left && *left <= TimeSpan::Zero()) {
			// The handle is cleared before the call below: if that call leads back to
			// UpdateContent, it must not stop this routine while it is still running.
			dayHeroCor = {};
			if (Dazuzi::GUI* gui = Dazuzi::GUI::instance.get()) {
				gui->CheckOpenedHeroes();
			}
			co_return;
		}
		if (left) {
			write(levelRequiredText, heroCountdownText(*left));
		}
		// Real seconds keep the countdown going when game time is slowed or paused.
		co_await platform::WaitRealSeconds{1.0f};
		// The definition is looked up again after each wait, so no pointer into the loader's list
		// is held across it.
		hero = definition();
	}
	dayHeroCor = {};
}
