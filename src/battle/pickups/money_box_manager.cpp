/*
 * Places one box per run and works out whether the daily secret box is still due. StartGame
 * collects the points, draws a usable one and marks the new box as the run's. Each way out of it
 * goes through UpdateSecret, which turns the answer of CanSpawnBox into the hint and the menu's
 * marker. MoneyBox asks the same question before it lets a secret box be taken.
 */
#include "battle/pickups/money_box_manager.h"

#include "battle/flow/game_manager.h"
#include "battle/pickups/money_box.h"
#include "battle/pickups/pickup_points.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/data_loader.h"
#include "core/data/date_time.h"
#include "core/data/static_constants.h"
#include "core/data/time_manager.h"
#include "core/language/language_manager.h"
#include "platform/base/log.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/storage/prefs.h"

#include <algorithm>

void MoneyBoxManager::awake() {
	instance = this;
}

void MoneyBoxManager::StartGame() {
	// Unusable points stay in the list too, because randomPlace indexes the whole of it.
	places.clear();
	for (MoneyBoxSpawn* point : world().findObjectsOfType<MoneyBoxSpawn>()) {
		places.emplace_back(point);
	}
	const bool anyUsable =
		std::any_of(places.begin(), places.end(), [](const auto& point) { return isUsablePoint(*point); });
	if (!anyUsable) {
		platform::logError(kNoPlacesLine);
		UpdateSecret();
		return;
	}
	// Uniform over all points until a usable one comes up; one exists, so the draw ends.
	const int count = static_cast<int>(places.size());
	// With 2 usable points among 8 this takes four draws on average, and both are equally likely.
	do {
		randomPlace = platform::random().range(0, count);
	} while (!isUsablePoint(*places[static_cast<std::size_t>(randomPlace)]));
	const platform::GameObject* box = boxTemplate.get();
	if (box == nullptr) {
		UpdateSecret();
		return;
	}
	const TransformParentManager* parents = TransformParentManager::Instance();
	platform::Transform* parent = parents != nullptr ? parents->moneyBox.get() : nullptr;
	platform::GameObject& placed =
		world().instantiate(*box, places[static_cast<std::size_t>(randomPlace)]->transform().position(),
							platform::kIdentityRotation, parent);
	// Collect reads this flag: without it the box would count as the daily secret one and pay no
	// run gold.
	if (MoneyBox* runBox = placed.getComponent<MoneyBox>()) {
		runBox->isBigCoin = true;
	}
	// The secret panel's hint names this run's point.
	UpdateSecret();
}

void MoneyBoxManager::EndGame() {
	// The search does not look at isBigCoin, so secret boxes go as well as the run's.
	for (MoneyBox* box : world().findObjectsOfType<MoneyBox>(true)) {
		world().destroy(box->gameObject());
	}
}

bool MoneyBoxManager::CanSpawnBox() const {
	if (const GameManager* flow = GameManager::instance.get(); flow != nullptr && flow->isTutorialNow) {
		return false;
	}
	if (!TimeManager::gotDateTime) {
		if (MenuLink* menu = DataLoader::gui.get()) {
			menu->setSecretOpened(false);
		}
		return false;
	}
	const platform::Prefs& prefs = platform::prefs();
	if (!prefs.hasKey(StaticConstants::MoneyBoxKey)) {
		return true;
	}
	const std::optional<DateTime> stamped = DateTime::ParseTicks(prefs.getString(StaticConstants::MoneyBoxKey));
	if (!stamped) {
		// A stamp that cannot be read cannot prove the box was taken today.
		platform::logWarning("The preference MoneyBox does not hold a tick count; today's secret box is due");
		return true;
	}
	// Whole dates are compared, not elapsed hours: a box taken at 23:50 is due again at 00:10.
	if (stamped->Date() != TimeManager::CurrentDateTime.Date()) {
		return true;
	}
	platform::logInfo(kAlreadyTodayLine);
	return false;
}

void MoneyBoxManager::UpdateSecret() {
	MenuLink* menu = DataLoader::gui.get();
	const LanguageManager* language = LanguageManager::instance.get();
	if (CanSpawnBox()) {
		moneyBoxPicked = false;
		currentHelpText.clear();
		// randomPlace is -1 until a run has drawn a point, and this is also called before that;
		// the hint then stays empty.
		const bool chosen = randomPlace >= 0 && static_cast<std::size_t>(randomPlace) < places.size();
		if (const MoneyBoxSpawn* point = chosen ? places[static_cast<std::size_t>(randomPlace)].get() : nullptr) {
			currentHelpText = language != nullptr ? language->GetLocalizedText(point->helpText) : point->helpText;
		}
		if (menu != nullptr) {
			menu->showNewSecret();
		}
		return;
	}
	if (menu != nullptr) {
		menu->hideNewSecret();
	}
	moneyBoxPicked = true;
	// Without a language manager the hint is empty here, while a point's own hint above falls back
	// to its unlocalised text.
	currentHelpText =
		language != nullptr ? language->GetLocalizedText(LanguageKeysEnum::You_already_got_moneybox_today) : "";
}

namespace {

const platform::RegisterKind<MoneyBoxManager>
	kMoneyBoxManager("MoneyBoxManager", {platform::field("boxTemplate", &MoneyBoxManager::boxTemplate),
										 platform::field("coinsPerBox", &MoneyBoxManager::coinsPerBox)});

} // namespace
