/*
 * Switches the interface between named pages by showing and hiding panels. At start it gathers the
 * panels under its own object and under the listed modules, then opens the default page without
 * animation. The ShowPage overloads and ShowDefaultPage end in the one that takes a Page, which
 * updates the current and previous names, sets the panels, calls onShowPage and last changes the
 * music. Panels outside the gathered list are not touched by page changes, so start has to run
 * first.
 */
#include "ui/pages/ui_manager.h"

#include "core/sound/audio_manager.h"
#include "platform/animation/tween.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/services/browser.h"
#include "platform/services/service_slot.h"
#include "platform/storage/prefs.h"

#include <algorithm>

// Specialized ahead of the UIManager registration, whose pages field is a list of these records.
template <> struct platform::RecordFields<Morvid::UIManager::Page> {
	static std::vector<FieldDecl> fields() {
		using Page = Morvid::UIManager::Page;
		return {field("name", &Page::name),
				field("panels", &Page::panels),
				field("ignoring_panels", &Page::ignoring_panels),
				field("show_ads", &Page::show_ads),
				field("default_page", &Page::default_page),
				field("setTimeScale", &Page::setTimeScale),
				field("timeScale", &Page::timeScale),
				field("soundtrack", &Page::soundtrack)};
	}
};

namespace Morvid {

namespace {

using platform::field;

const platform::RegisterKind<UIManager> kUIManager("Morvid.UIManager",
												   {
													   field("UImodules", &UIManager::UImodules),
													   field("pages", &UIManager::pages),
													   field("url", &UIManager::url),
													   field("closeSeconds", &UIManager::closeSeconds),
												   });
// ShowPage has three overloads, so the cast picks the one that takes only a name.
const platform::RegisterCalls<UIManager> kUIManagerCalls(
	"Morvid.UIManager",
	{
		platform::call<UIManager>("ShowPage",
								  static_cast<void (UIManager::*)(const std::string&)>(&UIManager::ShowPage)),
		platform::call<UIManager>("ShowDefaultPage", &UIManager::ShowDefaultPage),
		platform::call<UIManager>("HideAll", &UIManager::HideAll),
		platform::call<UIManager>("OpenStore", &UIManager::OpenStore),
	});

constexpr std::string_view kRateUsKey = "RateUs";
constexpr std::string_view kNoTrack = "-";

// Compares identity, not names: two panels with the same object name remain distinct.
bool listed(const std::vector<platform::Ref<UIPanel>>& list, const UIPanel* panel) {
	return std::any_of(list.begin(), list.end(), [panel](const auto& ref) { return ref.get() == panel; });
}

} // namespace

void UIManager::start() {
	panels.clear();
	const auto collect = [this](const platform::GameObject& root) {
		for (UIPanel* panel : root.getComponentsInChildren<UIPanel>(true)) {
			// A module may lie under this object or under another module, so the same panel can be
			// met twice; it is kept once.
			if (!listed(panels, panel)) {
				panels.emplace_back(panel);
			}
		}
	};
	collect(gameObject());
	for (const auto& module : UImodules) {
		if (const platform::Transform* root = module.get()) {
			collect(root->gameObject());
		}
	}
	if (const Page* page = GetDefaultPage()) {
		ShowPage(*page, true);
	}
}

// The pointer leads into pages and is valid only until that vector changes.
const UIManager::Page* UIManager::findPage(std::string_view name) const {
	const auto it = std::find_if(pages.begin(), pages.end(), [name](const Page& p) { return p.name == name; });
	return it == pages.end() ? nullptr : &*it;
}

UIPanel* UIManager::findPanel(std::string_view name) const {
	for (const auto& ref : panels) {
		if (UIPanel* panel = ref.get(); panel != nullptr && panel->gameObject().name() == name) {
			return panel;
		}
	}
	return nullptr;
}

void UIManager::ShowPage(const std::string& pageName) {
	ShowPage(pageName, false);
}

void UIManager::ShowPage(const std::string& pageName, bool immediately) {
	if (const Page* page = findPage(pageName)) {
		ShowPage(*page, immediately);
	}
}

void UIManager::ShowPage(const Page& page, bool immediately) {
	if (page.name == currentPage) {
		return;
	}
	// Copied first: the page may be an element of `pages`, and the calls below may run content code.
	const Page shown = page;
	// The names change before any panel or callback runs, so code called from below already sees
	// the new page as current.
	previousPage = currentPage;
	currentPage = shown.name;
	for (const auto& ref : panels) {
		UIPanel* panel = ref.get();
		if (panel == nullptr) {
			continue;
		}
		// Being listed to show comes first: a panel in both lists is shown, and a frozen one is
		// too, since freezing only blocks the hiding below.
		if (listed(shown.panels, panel)) {
			panel->SetVisible(true, immediately);
		} else if (!listed(shown.ignoring_panels, panel) && !panel->freez) {
			panel->SetVisible(false, immediately);
		}
	}
	if (onShowPage) {
		onShowPage(shown.name);
	}
	if (shown.soundtrack != kNoTrack) {
		AudioManager* audio = AudioManager::Instance();
		// A page with the track already playing does not restart it, and "-" leaves the current
		// music running.
		if (audio->currentTrack != shown.soundtrack) {
			audio->PlayMusic(shown.soundtrack);
		}
	}
}

void UIManager::ShowDefaultPage() {
	if (const Page* page = GetDefaultPage()) {
		ShowPage(*page, false);
	}
}

void UIManager::ShowPreviousPage(platform::GameObject& object) {
	AudioManager::Instance()->Shot("button");
	const platform::Ref<UIManager> self(this);
	platform::TweenOptions options;
	options.onComplete = [self] {
		if (UIManager* manager = self.get()) {
			// The previous name is read when the shrink ends, not when it begins. Going back from
			// B to A makes B the previous page, so a second return leads to B again.
			manager->ShowPage(manager->previousPage, false);
		}
	};
	platform::tweenScale(object.transform(), platform::Vec3(0.0f), closeSeconds, std::move(options));
}

const UIManager::Page* UIManager::GetCurrentPage() const {
	return findPage(currentPage);
}

const UIManager::Page* UIManager::GetDefaultPage() const {
	// With several pages marked as default, the first in the list wins.
	const auto it = std::find_if(pages.begin(), pages.end(), [](const Page& p) { return p.default_page; });
	return it == pages.end() ? nullptr : &*it;
}

// Hides frozen panels as well, and leaves the current and previous page names as they were.
void UIManager::HideAll() {
	for (const auto& ref : panels) {
		if (UIPanel* panel = ref.get()) {
			panel->SetVisible(false, false);
		}
	}
}

void UIManager::FreezPanel(const std::string& panelName, bool freeze) {
	if (UIPanel* panel = findPanel(panelName)) {
		// The flag lasts until the panel is next enabled, because UIPanel::onEnable clears it.
		panel->freez = freeze;
	}
}

void UIManager::SetPanelVisible(const std::string& panelName, bool visible, bool immediately) {
	if (UIPanel* panel = findPanel(panelName)) {
		panel->SetVisible(visible, immediately);
	}
}

bool UIManager::isRate() {
	return platform::prefs().getInt(kRateUsKey) == 1;
}

void UIManager::setIsRate(bool rated) {
	platform::prefs().setInt(kRateUsKey, rated ? 1 : 0);
}

void UIManager::OpenStore() {
	if (url.empty()) {
		platform::logWarning("Unable to open URL, invalid OS");
		return;
	}
	// Recorded before the store opens and whatever comes of it; with no address the method has
	// already returned and nothing is recorded.
	setIsRate(true);
	platform::service<platform::UrlOpener>(world()).open(url);
}

} // namespace Morvid
