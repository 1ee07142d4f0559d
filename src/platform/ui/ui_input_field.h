#pragma once

#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_event_list.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_hierarchy_ref.h"

#include <memory>
#include <string>

namespace platform {

/// A single-line text entry. A click focuses it (typed text then goes to it); Return or a click
/// elsewhere ends the edit. Typed text is kept to well-formed UTF-8 without control characters, and
/// to `characterLimit` code points (0: no limit). Its label shows the text with rich text off.
class InputField final : public Component, public PointerClickHandler {
public:
	InputField() = default;
	InputField(const InputField& other);
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	const std::string& text() const { return m_text; }
	/// Sets the text from code (cut to the limit; change handlers run when it changes).
	void setText(std::string text);
	int characterLimit() const { return m_characterLimit; }
	void setCharacterLimit(int limit);
	bool interactable() const { return m_interactable; }
	void setInteractable(bool on) { m_interactable = on; }

	void setTextComponent(Text* label);
	Text* textComponent() const { return m_label.get(); }
	/// Shown while the text is empty.
	void setPlaceholder(Graphic* placeholder);

	UiEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }
	/// Runs when an edit ends (Return, focus lost), with the final text.
	UiEvent<const std::string&>& onEndEdit() { return m_onEndEdit; }
	/// Runs on Return only.
	UiEvent<const std::string&>& onSubmit() { return m_onSubmit; }

	bool isFocused() const { return m_focused; }
	/// Takes or gives up the focus through the world's UiSystem.
	void activate();
	void deactivate();

	// Driven by the UiSystem while focused.
	void type(std::string_view utf8);
	void backspace();
	void submit();
	void setFocused(bool focused);

	void awake() override;
	void onDisable() override;
	void onPointerClick(const PointerEvent& event) override;

private:
	void refresh();
	HierarchyRef<Text> m_label;
	HierarchyRef<Graphic> m_placeholder;
	UiEvent<const std::string&> m_onValueChanged;
	UiEvent<const std::string&> m_onEndEdit;
	UiEvent<const std::string&> m_onSubmit;
	std::string m_text;
	int m_characterLimit = 0;
	bool m_interactable = true;
	bool m_focused = false;
};

} // namespace platform
