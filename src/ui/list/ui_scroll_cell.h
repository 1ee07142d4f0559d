#pragma once

#include "platform/scene/object.h"

#include <cstdint>
#include <memory>

namespace platform {
class RectTransform;
}

/// The base of every list cell: its rectangle and its place in the list.
class UIScrollCell : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Fills the cell for list entry `index`; the base only remembers the index.
	virtual void SetContent(std::int32_t index) { m_cellIndex = index; }
	/// Changes the pivot keeping the cell where it is on screen.
	void SetPivot(float x, float y);
	std::int32_t cellIndex() const { return m_cellIndex; }

	platform::Ref<platform::RectTransform> rectTransform;

private:
	std::int32_t m_cellIndex = 0;
};
