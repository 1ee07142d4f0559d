#pragma once

#include "platform/scene/object.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_rect.h"
#include "ui/list/ui_controller.h"

#include <cstdint>
#include <vector>

/// What every list of the menu can be asked, whatever its cells.
class ScrollPanelBase : public platform::Component {
public:
	/// Builds the cells once (each list decides how).
	virtual void CreateCells() = 0;
	/// Refreshes every cell in place.
	virtual void UpdateAllContent() = 0;
};

/// A list built from copies of one cell template: cells are made once, laid out along one axis with
/// `distanceBetweenCells` between them after `startBorder`, and refreshed in place.
///
/// A kind derived from it declares the list's fields with scrollPanelFields<Panel, Cell>() followed by
/// its own.
template <class T> class UIBaseScrollPanel : public ScrollPanelBase {
public:
	/// GetCellCount copies of the template in dataArray, each given SetContent(i); the template is hidden.
	void CreateCells() override {
		platform::RectTransform* templateRect = cellTemplate.get();
		platform::ScrollRect* view = scrollRect.get();
		UIController* controller = UIController::instance.get();
		if (templateRect == nullptr || view == nullptr || controller == nullptr) {
			return;
		}
		dataArray = controller->CreareScrollContent<T>(*templateRect, *view, GetCellCount(), startBorder,
													   distanceBetweenCells, horizontal);
		for (std::size_t i = 0; i < dataArray.size(); ++i) {
			if (T* cell = dataArray[i].get()) {
				cell->SetContent(static_cast<std::int32_t>(i));
			}
		}
		templateRect->gameObject().setActive(false);
		cellsCreated = true;
	}
	/// How many cells the list has.
	virtual std::int32_t GetCellCount() = 0;

	platform::Ref<platform::ScrollRect> scrollRect;
	platform::Ref<platform::RectTransform> cellTemplate;
	float distanceBetweenCells = 10.0f;
	float startBorder = 0.0f;
	bool horizontal = false;
	/// The cells; index = cell index.
	std::vector<platform::Ref<T>> dataArray;
	bool cellsCreated = false;
};

/// The content fields every list kind shares, for its registration.
template <class Panel> std::vector<platform::FieldDecl> scrollPanelFields() {
	using platform::field;
	return {
		field("scrollRect", &Panel::scrollRect),
		field("cellTemplate", &Panel::cellTemplate),
		field("distanceBetweenCells", &Panel::distanceBetweenCells),
		field("startBorder", &Panel::startBorder),
		field("horizontal", &Panel::horizontal),
	};
}
