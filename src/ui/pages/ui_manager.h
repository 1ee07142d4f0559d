#pragma once

#include "core/common/singleton_component.h"
#include "ui/pages/ui_panel.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Morvid {

/// The settings pages' manager: named pages, each a set of panels to show, every other panel it manages
/// hidden unless the page leaves it alone or it is frozen.
class UIManager : public SingletonComponent<UIManager> {
public:
	static constexpr std::string_view kTypeName = "UIManager";

	/// A page: the panels it shows, the ones it leaves as they are, and its music track ("-" for none).
	struct Page {
		std::string name;
		std::vector<platform::Ref<UIPanel>> panels;
		std::vector<platform::Ref<UIPanel>> ignoring_panels;
		/// Kept for content; not read.
		bool show_ads = false;
		bool default_page = false;
		/// Kept for content; not read.
		bool setTimeScale = false;
		/// Kept for content; not read.
		float timeScale = 1.0f;
		std::string soundtrack = "-";
	};

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void awake() override { SingletonComponent<UIManager>::awake(); }
	/// Collects the panels and shows the default page at once.
	void start() override;

	// Pages.
	void ShowPage(const std::string& pageName);
	void ShowPage(const std::string& pageName, bool immediately);
	/// Nothing when the page is already current (previousPage stays).
	void ShowPage(const Page& page, bool immediately);
	void ShowDefaultPage();
	/// Plays "button", shrinks `object` away over the page close time, then shows the previous page.
	void ShowPreviousPage(platform::GameObject& object);
	const Page* GetCurrentPage() const;
	const Page* GetDefaultPage() const;

	// Panels, by exact object name; a name that matches none does nothing.
	void HideAll();
	void FreezPanel(const std::string& panelName, bool freeze);
	void SetPanelVisible(const std::string& panelName, bool visible, bool immediately);

	// Store.
	/// The preference "RateUs" (1 = rated).
	static bool isRate();
	static void setIsRate(bool rated);
	/// Opens `url`, and counts the game as rated.
	void OpenStore();

	/// Called with each page shown.
	static inline std::function<void(const std::string&)> onShowPage = [](const std::string&) {};

	/// Transforms whose child panels the manager also manages.
	std::vector<platform::Ref<platform::Transform>> UImodules;
	std::vector<platform::Ref<UIPanel>> panels;
	std::vector<Page> pages;
	std::string currentPage;
	std::string previousPage;
	/// The store page's address (a setting).
	std::string url;
	/// Seconds the previous-page shrink takes.
	float closeSeconds = 0.3f;

private:
	const Page* findPage(std::string_view name) const;
	UIPanel* findPanel(std::string_view name) const;
};

} // namespace Morvid
