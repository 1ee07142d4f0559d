/*
 * Slides one menu panel at a time between three markers and keeps the tab bar in step with it. Tab
 * clicks and swipes both end in MovePanel, which restyles the tabs, tweens the incoming and
 * outgoing panels and records the new lastIndex. onEnable puts the start panel back without a
 * slide. awake has to record the icons' own scales and places before restyle runs, because restyle
 * works out each icon's look from them. While canSwitch is false neither input moves a panel.
 */
#include "ui/panels/panel_switch.h"

#include "core/common/link_ref.h"
#include "core/language/language_manager.h"
#include "platform/animation/tween.h"
#include "platform/input/input_system.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "ui/menu/gui.h"
#include "ui/panels/pop_ups_panel.h"
#include "ui/ui_links.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::field;

// lastIndex, canSwitch, fp, lp and dragDistance are not registered: onEnable, start and swipe set
// them at run time.
const platform::RegisterKind<PanelSwitch> kPanelSwitch("PanelSwitch",
													   {
														   field("Panel", &PanelSwitch::Panel),
														   field("Buttons", &PanelSwitch::Buttons),
														   field("LeftRightPanel", &PanelSwitch::LeftRightPanel),
														   field("imgList", &PanelSwitch::imgList),
														   field("pos1", &PanelSwitch::pos1),
														   field("pos2", &PanelSwitch::pos2),
														   field("pos3", &PanelSwitch::pos3),
														   field("Image", &PanelSwitch::Image),
														   field("heroscontent", &PanelSwitch::heroscontent),
														   field("buttonTittle", &PanelSwitch::buttonTittle),
														   field("btnBG", &PanelSwitch::btnBG),
														   field("btnNormalBG", &PanelSwitch::btnNormalBG),
														   field("btnPlayPvP", &PanelSwitch::btnPlayPvP),
														   field("Popup", &PanelSwitch::Popup),
														   field("selectedTabSize", &PanelSwitch::selectedTabSize),
														   field("tabSize", &PanelSwitch::tabSize),
														   field("selectedTabColour", &PanelSwitch::selectedTabColour),
														   field("tabColour", &PanelSwitch::tabColour),
														   field("selectedIconScale", &PanelSwitch::selectedIconScale),
														   field("selectedIconRise", &PanelSwitch::selectedIconRise),
														   field("startTitle", &PanelSwitch::startTitle),
														   field("moveSeconds", &PanelSwitch::moveSeconds),
														   field("heroContentX", &PanelSwitch::heroContentX),
														   field("swipeShare", &PanelSwitch::swipeShare),
													   });
const platform::RegisterCalls<PanelSwitch>
	kPanelSwitchCalls("PanelSwitch", {platform::call("OnButtonClick", &PanelSwitch::OnButtonClick),
									  platform::call("MovePanel", &PanelSwitch::MovePanel)});

// Also the dividing line in onEnable: lower panels wait at pos1, higher ones at pos3.
constexpr std::int32_t kStartPanel = 2;
constexpr std::int32_t kHeroesPanel = 1;

// Null for an index outside the list as well as for an empty reference, so lists of different
// lengths can share one panel index. The sign is tested before the cast, which would turn -1 into
// a huge number.
template <class T> T* at(const std::vector<platform::Ref<T>>& list, std::int32_t index) {
	return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)].get()
																	   : nullptr;
}

void setShown(const platform::Ref<platform::GameObject>& object, bool shown) {
	if (platform::GameObject* o = object.get()) {
		o->setActive(shown);
	}
}

/// Whether a press at this window point lands on a list that scrolls sideways (its drag is not a swipe).
bool onSidewaysList(const platform::World& world, platform::Vec2 point) {
	const platform::UiSystem* ui = platform::UiSystem::of(world);
	const platform::GameObject* hit = ui != nullptr ? ui->raycast(point) : nullptr;
	// Climbs from the object hit through its parents, since a press usually lands on an item
	// inside the list. A vertical list on the way does not stop the search, so one nested in a
	// sideways list still counts.
	for (const platform::Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr; t = t->parent()) {
		const auto* list = t->gameObject().getComponent<platform::ScrollRect>();
		if (list != nullptr && list->isActiveAndEnabled() && list->axis() == platform::ScrollAxis::Horizontal) {
			return true;
		}
	}
	return false;
}

} // namespace

void PanelSwitch::awake() {
	SingletonComponent<PanelSwitch>::awake();
	m_iconScale.clear();
	m_iconPosition.clear();
	// Both vectors get one entry per icon, with neutral values for a missing one, so that their
	// indices stay those of imgList.
	for (const auto& ref : imgList) {
		const platform::RectTransform* icon = ref.get();
		m_iconScale.push_back(icon != nullptr ? icon->scale() : platform::Vec2(1.0f));
		m_iconPosition.push_back(icon != nullptr ? icon->anchoredPosition() : platform::Vec2(0.0f));
	}
}

platform::RectTransform* PanelSwitch::panel(std::int32_t index) const {
	return at(Panel, index);
}

void PanelSwitch::onEnable() {
	lastIndex = kStartPanel;
	// Every panel but the start one off the screen, so that none is left standing where it was.
	for (std::int32_t i = 0; i < static_cast<std::int32_t>(Panel.size()); ++i) {
		const platform::RectTransform* marker =
			i < kStartPanel ? pos1.get() : (i > kStartPanel ? pos3.get() : pos2.get());
		if (platform::RectTransform* p = panel(i); p != nullptr && marker != nullptr) {
			// A slide cut short by disabling the menu would otherwise carry the panel away from
			// its marker again.
			platform::killTweens(p->gameObject());
			p->setAnchoredPosition(marker->anchoredPosition());
		}
	}
	restyle(kStartPanel);
	// Has to follow restyle, which has just written the panel's own name into this title.
	if (platform::Text* title = at(buttonTittle, kStartPanel)) {
		title->setText(startTitle);
	}
	setShown(Image, false);
}

void PanelSwitch::start() {
	setShown(btnPlayPvP, true);
	canSwitch = true;
	const platform::UiSystem* ui = platform::UiSystem::of(world());
	// A screen 1334 pixels high with a share of 0.1 gives 133.4, floored to 133, so a swipe of 134
	// pixels counts and one of 133 does not. Without a UI system the canvas reference height
	// stands in.
	const float height = ui != nullptr ? ui->mapping().screenSize.y : platform::kCanvasReferenceSize.y;
	dragDistance = std::floor(height * swipeShare);
}

std::string PanelSwitch::titleOf(std::int32_t index) const {
	const platform::RectTransform* p = panel(index);
	if (p == nullptr) {
		return {};
	}
	const std::string& name = p->gameObject().name();
	// A panel named by an English line of the language tables shows that line in the current language.
	const LanguageManager* language = LanguageManager::instance.get();
	// Looks the name up first, so that a panel whose name is no language line keeps that name as
	// its title.
	if (language != nullptr && std::find(language->defaultLanguageString.begin(), language->defaultLanguageString.end(),
										 name) != language->defaultLanguageString.end()) {
		return language->GetLocalizedText(std::string_view(name));
	}
	return name;
}

// Writes both the selected and the plain look on every pass, so it needs no knowledge of the tab
// selected before and can be repeated for the same tab. An index without a tab leaves all of them
// plain.
void PanelSwitch::restyle(std::int32_t selected) {
	for (std::int32_t i = 0; i < static_cast<std::int32_t>(Buttons.size()); ++i) {
		const bool on = i == selected;
		if (platform::RectTransform* tab = at(Buttons, i)) {
			tab->setSize(on ? selectedTabSize : tabSize);
			if (auto* look = tab->gameObject().getComponent<platform::Image>()) {
				look->setColour(on ? selectedTabColour : tabColour);
				const std::string& sprite = on ? btnBG : btnNormalBG;
				if (sprite.empty()) {
					look->setSprite(std::optional<platform::Sprite>{});
				} else {
					look->setSprite(std::string_view(sprite));
				}
			}
		}
		// Icons without an entry recorded in awake are left alone.
		if (platform::RectTransform* icon = at(imgList, i);
			icon != nullptr && static_cast<std::size_t>(i) < m_iconScale.size()) {
			const auto index = static_cast<std::size_t>(i);
			// Scaled from the recorded value, not the current one: at 1.3 a tab selected twice
			// stays at 1.3 times its size instead of reaching 1.69.
			icon->setScale(on ? m_iconScale[index] * selectedIconScale : m_iconScale[index]);
			icon->setAnchoredPosition(on ? m_iconPosition[index] + platform::Vec2(0.0f, selectedIconRise)
										 : m_iconPosition[index]);
		}
		if (platform::Text* title = at(buttonTittle, i)) {
			title->gameObject().setActive(on);
			if (on) {
				title->setText(titleOf(i));
			}
		}
	}
	// Comes last because the layout reads the sizes just set.
	layOutTabs();
}

// With five tabs and the third selected the total is 285 + 4 * 195 = 1065, so the row starts at
// -532.5 and the tab centres fall at -435, -240, 0, 240 and 435. The selected tab is 5 taller than
// the others and is raised by 2.5, which keeps its bottom on their line.
void PanelSwitch::layOutTabs() {
	// The tabs stand side by side, centred, bottoms level, whatever their widths.
	float total = 0.0f;
	for (const auto& ref : Buttons) {
		if (const platform::RectTransform* tab = ref.get()) {
			total += tab->size().x;
		}
	}
	float left = -total * 0.5f;
	for (const auto& ref : Buttons) {
		if (platform::RectTransform* tab = ref.get()) {
			const platform::Vec2 size = tab->size();
			const float raise = (size.y - tabSize.y) * 0.5f;
			tab->setAnchoredPosition(platform::Vec2(left + size.x * 0.5f, raise));
			left += size.x;
		}
	}
}

// The hero list goes back to its sideways start even when the move is then refused; its vertical
// place is kept. Choosing the current panel again refreshes the tabs and the header picture but
// slides nothing.
void PanelSwitch::MovePanel(std::int32_t index) {
	if (platform::RectTransform* content = heroscontent.get()) {
		content->setAnchoredPosition(platform::Vec2(heroContentX, content->anchoredPosition().y));
	}
	if (!canSwitch || index < 0 || static_cast<std::size_t>(index) >= Panel.size()) {
		return;
	}
	setShown(btnPlayPvP, true);
	if (const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get()) {
		setShown(gui->HerosInfoPanel, false);
	}
	restyle(index);
	setShown(Image, index != 2 && index != 3);
	if (index != lastIndex) {
		platform::RectTransform* incoming = panel(index);
		platform::RectTransform* outgoing = panel(lastIndex);
		// Going from 2 to 4 is forward: panel 4 comes in from pos3 while panel 2 leaves to pos1.
		// Going back swaps the two sides.
		const bool forward = index > lastIndex;
		const platform::RectTransform* from = forward ? pos3.get() : pos1.get();
		const platform::RectTransform* away = forward ? pos1.get() : pos3.get();
		if (incoming != nullptr && from != nullptr && pos2.get() != nullptr) {
			// The panel may be waiting on the wrong side, as panels skipped by a jump are not
			// moved. After 2 to 4, panel 3 still stands at pos3, yet the step from 4 to 3 must
			// bring it in from pos1.
			incoming->setAnchoredPosition(from->anchoredPosition());
			platform::tweenAnchoredPosition(*incoming, pos2->anchoredPosition(), moveSeconds);
		}
		if (outgoing != nullptr && away != nullptr) {
			platform::tweenAnchoredPosition(*outgoing, away->anchoredPosition(), moveSeconds);
		}
	}
	lastIndex = index;
}

void PanelSwitch::OnButtonClick(std::int32_t index) {
	MovePanel(index);
	// Runs whether or not MovePanel accepted the move.
	for (const auto& side : LeftRightPanel) {
		setShown(side, false);
	}
	setShown(Popup, false);
	if (index == kHeroesPanel) {
		if (HeroScreenSwitchLink* heroes = findLink<HeroScreenSwitchLink>()) {
			heroes->HerosBtnClick();
		}
	}
}

void PanelSwitch::update() {
	swipe();
}

void PanelSwitch::swipe() {
	const platform::Input& in = platform::input();
	const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	const PopUpsPanel* popups = gui != nullptr ? gui->popUpsPanel.get() : nullptr;
	// A swipe under a popup, or while switching is locked, is not for the panels.
	if (!canSwitch || (popups != nullptr && popups->isOpen()) || in.touchCount() != 1) {
		// A second finger or a popup cancels the swipe for good: the flag comes back only with the
		// next touch that begins.
		m_touchCounts = false;
		return;
	}
	const platform::Touch touch = *in.touch();
	switch (touch.phase) {
		case platform::TouchPhase::Began:
			fp = platform::Vec3(touch.position, 0.0f);
			lp = fp;
			// Decided once, where the finger lands; sliding onto or off a list later changes
			// nothing.
			m_touchCounts = !onSidewaysList(world(), touch.position);
			break;
		case platform::TouchPhase::Moved:
		case platform::TouchPhase::Stationary:
			lp = platform::Vec3(touch.position, 0.0f);
			break;
		case platform::TouchPhase::Ended: {
			lp = platform::Vec3(touch.position, 0.0f);
			const float dx = lp.x - fp.x;
			const float dy = lp.y - fp.y;
			// The movement must be longer than dragDistance and more sideways than upright. With a
			// distance of 133, dx = -300 and dy = 100 pass, and panel 2 gives way to panel 3; a
			// swipe to the right goes to the lower index.
			if (m_touchCounts && std::abs(dx) > dragDistance && std::abs(dx) > std::abs(dy)) {
				const std::int32_t last = static_cast<std::int32_t>(Panel.size()) - 1;
				// Clamped at both ends, so swiping past the first or last panel yields lastIndex
				// and no move.
				const std::int32_t target = dx > 0.0f ? std::max(lastIndex - 1, 0) : std::min(lastIndex + 1, last);
				if (target != lastIndex) {
					MovePanel(target);
				}
			}
			m_touchCounts = false;
			break;
		}
	}
}
