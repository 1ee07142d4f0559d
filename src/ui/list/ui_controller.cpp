/*
 * Builds the menu's lists, makes popups pop in and declares the content fields of the records
 * involved. At start each list in turn is told to create its cells; the lists call back into the
 * controller through its shared instance, and placeCopies clones the template, lays the copies out
 * and sizes the scroll content. Scale is separate from this: it starts a routine that moves an
 * object's scale through popInSteps over several frames.
 */
#include "ui/list/ui_controller.h"

#include "platform/scenefile/kind_registry.h"
#include "ui/list/ui_base_scroll_panel.h"

#include <algorithm>
#include <cmath>

template <> struct platform::RecordFields<ActiveInactive> {
	static std::vector<FieldDecl> fields() {
		return {field("active", &ActiveInactive::active), field("inactive", &ActiveInactive::inactive)};
	}
};
template <> struct platform::RecordFields<RewardedButtonX> {
	static std::vector<FieldDecl> fields() {
		return {field("rewardedButton", &RewardedButtonX::rewardedButton),
				field("videoImage", &RewardedButtonX::videoImage)};
	}
};
// The names come from the enum's own table. The array type fixes their number at four, so a change
// in that table's size has to be made here as well.
template <> struct platform::EnumNames<PassiveAbilityTypes> {
	static constexpr std::array<std::pair<PassiveAbilityTypes, std::string_view>, 4> values =
		EnumInfo<PassiveAbilityTypes>::values;
};
template <> struct platform::RecordFields<PassiveAbilityIcon> {
	static std::vector<FieldDecl> fields() {
		return {field("abilityType", &PassiveAbilityIcon::abilityType), field("images", &PassiveAbilityIcon::images)};
	}
};
template <> struct platform::RecordFields<MultiplyImages> {
	static std::vector<FieldDecl> fields() {
		using M = MultiplyImages;
		return {field("activeMultiplier", &M::activeMultiplier),
				field("inactiveMultiplier", &M::inactiveMultiplier),
				field("secretHat", &M::secretHat),
				field("dailyPresent", &M::dailyPresent),
				field("activeBoosters", &M::activeBoosters),
				field("inactiveBoosters", &M::inactiveBoosters),
				field("plashka", &M::plashka),
				field("abilitiesUpgradeButtons", &M::abilitiesUpgradeButtons),
				field("leaderboardCups", &M::leaderboardCups),
				field("bottomPanelShortInfoIcons", &M::bottomPanelShortInfoIcons),
				field("perks", &M::perks),
				field("upgrageButtons", &M::upgrageButtons),
				field("rewardedButtons", &M::rewardedButtons),
				field("passiveAbilityIcons", &M::passiveAbilityIcons),
				field("popup", &M::popup),
				field("nextLocationButton", &M::nextLocationButton),
				field("rateUsStar", &M::rateUsStar),
				field("arenaRatingCup", &M::arenaRatingCup),
				field("stripe", &M::stripe),
				field("crown", &M::crown),
				field("leaderboardAchievementsButtons", &M::leaderboardAchievementsButtons)};
	}
};
template <> struct platform::RecordFields<ScrollContentControllers> {
	static std::vector<FieldDecl> fields() {
		using S = ScrollContentControllers;
		return {field("survivorsController", &S::survivorsController),
				field("achievementsController", &S::achievementsController),
				field("perkController", &S::perkController),
				field("dailyController", &S::dailyController),
				field("wantedListController", &S::wantedListController),
				field("ratingContoller", &S::ratingContoller),
				field("passiveAbilitiesController", &S::passiveAbilitiesController),
				field("leaderboardController", &S::leaderboardController),
				field("bottomScrollController", &S::bottomScrollController)};
	}
};

namespace {

using platform::field;

const platform::RegisterKind<UIController>
	kUIController("UIController", {
									  field("scrollControllers", &UIController::scrollControllers),
									  field("multiplyImages", &UIController::multiplyImages),
									  field("popInSpeed", &UIController::popInSpeed),
									  field("popInSteps", &UIController::popInSteps),
								  });

} // namespace

void ScrollContentControllers::CreateAllCells() const {
	const platform::Ref<platform::GameObject>* order[] = {
		&perkController,	   &achievementsController, &survivorsController,		 &dailyController,
		&wantedListController, &ratingContoller,		&passiveAbilitiesController, &bottomScrollController,
	};
	for (const auto* list : order) {
		// An empty reference, or an object without a list panel on it, is skipped and the
		// remaining lists are still built.
		if (const platform::GameObject* object = list->get()) {
			if (auto* panel = object->getComponent<ScrollPanelBase>()) {
				panel->CreateCells();
			}
		}
	}
}

void UIController::awake() {
	instance = this;
}

void UIController::start() {
	// Runs in start because the lists reach this controller through instance, which awake has to
	// set first.
	scrollControllers.CreateAllCells();
}

void UIController::onDestroy() {
	// Clears the shared reference only if it still points here, so a controller that woke later
	// keeps its place.
	if (instance.get() == this) {
		instance = nullptr;
	}
}

// Returns the copies in cell order, or none when the scroll view has no content. Only the position
// along the scroll axis is computed; the other coordinate stays the template's.
std::vector<platform::GameObject*> UIController::placeCopies(platform::RectTransform& cellTemplate,
															 platform::ScrollRect& scrollRect, std::int32_t count,
															 float startBorder, float spacing, bool horizontal) {
	std::vector<platform::GameObject*> copies;
	platform::RectTransform* content = scrollRect.content();
	if (content == nullptr) {
		return copies;
	}
	// Must come before ResizeScrollContent, which reads the axis back from the scroll view to
	// choose between width and height.
	scrollRect.setAxis(horizontal ? platform::ScrollAxis::Horizontal : platform::ScrollAxis::Vertical);
	const platform::UiRect shape = cellTemplate.rect();
	platform::Vec2 next = cellTemplate.anchoredPosition();
	// The rectangle's position is its left (bottom) edge from the pivot: the first copy's left edge goes
	// startBorder past the content's, its top edge startBorder below it.
	if (horizontal) {
		// For a cell 100 wide with its pivot in the middle, shape.position.x is -50. A border of
		// 10 gives 10 + 50 = 60, which puts the left edge at 10.
		next.x = startBorder - shape.position.x;
	} else {
		// Down is negative here. For a cell 100 high with its pivot in the middle, -50 - 10 = -60
		// puts the top edge at -10.
		next.y = shape.position.y - startBorder;
	}
	for (std::int32_t i = 0; i < count; ++i) {
		platform::GameObject& copy = world().instantiate(cellTemplate.gameObject(), &content->transform());
		copy.setName(cellTemplate.gameObject().name() + " " + std::to_string(i));
		// The copy is shown even if the template is already hidden.
		copy.setActive(true);
		auto& rect = platform::rectOf(copy);
		rect.setAnchoredPosition(next);
		// The next one goes past this copy as it is drawn (its size times its scale).
		const platform::Vec2 extent = rect.size() * rect.scale();
		if (horizontal) {
			// At scale 1, cells 100 wide with a spacing of 10 follow one another every 110 units.
			next.x += extent.x + spacing;
		} else {
			next.y -= extent.y + spacing;
		}
		copies.push_back(&copy);
	}
	ResizeScrollContent(cellTemplate, scrollRect, count, startBorder, spacing);
	return copies;
}

// Sets the content's length along the scroll axis from the cell count: every cell brings one
// spacing, the last one's is taken off, and the border is added once. Three cells of 100 with
// spacing 10 and border 20 give 110 * 3 - 10 + 20 = 340.
void UIController::ResizeScrollContent(const platform::RectTransform& cellTemplate, platform::ScrollRect& scrollRect,
									   std::int32_t count, float startBorder, float spacing) const {
	platform::RectTransform* content = scrollRect.content();
	if (content == nullptr) {
		return;
	}
	const bool horizontal = scrollRect.axis() == platform::ScrollAxis::Horizontal;
	const float cell = horizontal ? cellTemplate.size().x : cellTemplate.size().y;
	// An empty list comes out at startBorder - spacing; the scroll view takes a negative size as 0.
	const float length = (cell + spacing) * static_cast<float>(count) - spacing + startBorder;
	if (horizontal) {
		content->setWidth(length);
	} else {
		content->setHeight(length);
	}
}

void UIController::Scale(platform::Transform& target) {
	// The routine outlives this call, so it gets a reference it can check rather than the
	// transform itself.
	startRoutine(popIn(platform::Ref<platform::GameObject>(&target.gameObject())));
}

// Moves the x and y scale toward each step in turn, starting from whatever scale the object has
// now. For steps of 1.1 and then 1, a popup at 0 grows past its final size and settles back.
platform::Routine UIController::popIn(platform::Ref<platform::GameObject> target) {
	// A copy, so that a change to popInSteps while the routine is suspended cannot upset the loop
	// over it.
	const std::vector<float> steps = popInSteps;
	// At speed 0 no goal would ever be reached, and a negative speed would move away from it. With
	// no steps at all, the loop below simply does nothing.
	if (popInSpeed <= 0.0f && !steps.empty()) {
		// A pop-in that cannot move shows the popup at its final size.
		if (platform::GameObject* object = target.get()) {
			const float last = steps.back();
			object->transform().setLocalScale(platform::Vec3(last, last, object->transform().localScale().z));
		}
		co_return;
	}
	for (const float goal : steps) {
		// One step a frame: the frame that reaches a goal does not also start toward the next.
		for (bool reached = false; !reached;) {
			// Looked up again every frame, since the object may be destroyed while the routine
			// waits.
			platform::GameObject* object = target.get();
			if (object == nullptr) {
				co_return;
			}
			platform::Transform& t = object->transform();
			const platform::Vec3 scale = t.localScale();
			const float step = popInSpeed * platform::gameTime().deltaTime();
			// The clamp makes the value land exactly on the goal: from 1.05 toward 1.1 with a step
			// of 0.1, the smaller of 1.1 and 1.15 is 1.1. A value already at the goal stays there.
			const auto toward = [&](float from) {
				return from < goal ? std::min(goal, from + step) : std::max(goal, from - step);
			};
			// The z scale is left as it was.
			const platform::Vec3 moved(toward(scale.x), toward(scale.y), scale.z);
			t.setLocalScale(moved);
			// Exact comparison works because of the clamp above. When x and y start at different
			// scales, the one that arrives first waits for the other.
			reached = moved.x == goal && moved.y == goal;
			co_await platform::NextFrame{};
		}
	}
}
