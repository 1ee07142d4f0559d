/*
 * Holds an editable text, mirrors it in a label and placeholder, and tracks keyboard focus.
 * Typing, deleting and limit changes all go through setText(), which cleans and cuts the text,
 * then refreshes the visuals before it tells listeners. Focus goes through the world's UiSystem
 * when there is one; setFocused() is where the state, the window's text input and the end of an
 * edit are handled.
 */
#include "platform/ui/ui_input_field.h"

#include "platform/scene/world.h"
#include "platform/ui/text/ui_utf8.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_system.h"

#include <SDL2/SDL.h>

namespace platform {

namespace {

std::string limited(std::string text, int limit) {
	text = sanitiseTypedText(text);
	if (limit <= 0) {
		return text;
	}
	// Whole code points are dropped from the end, so a multi-byte character is never split. A
	// limit of 3 turns "abcde" into "abc" in two passes.
	while (codePointCount(text) > static_cast<std::size_t>(limit)) {
		text = dropLastCodePoint(text);
	}
	return text;
}

/// The window's text input (composition, key repeat as text) is on only while a field has focus.
void setWindowTextInput(bool on) {
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
		return;
	}
	if (on) {
		SDL_StartTextInput();
	} else {
		SDL_StopTextInput();
	}
}

} // namespace

// Listeners and focus are not copied: the copy starts unfocused with empty events. Its label and
// placeholder still point at the source's components until awake() resolves the remembered paths.
InputField::InputField(const InputField& other)
	: Component(other), PointerClickHandler(other), m_label(other.m_label), m_placeholder(other.m_placeholder),
	  m_text(other.m_text), m_characterLimit(other.m_characterLimit), m_interactable(other.m_interactable) {
	m_label.rememberPath(other.gameObject());
	m_placeholder.rememberPath(other.gameObject());
}

void InputField::awake() {
	m_label.resolve(gameObject());
	m_placeholder.resolve(gameObject());
	refresh();
}

void InputField::setText(std::string text) {
	std::string next = limited(std::move(text), m_characterLimit);
	// Typing into a full field cuts back to the same text and ends here, so no change is reported.
	if (next == m_text) {
		return;
	}
	m_text = std::move(next);
	refresh();
	m_onValueChanged.invoke(m_text);
}

void InputField::setCharacterLimit(int limit) {
	m_characterLimit = std::max(0, limit);
	setText(m_text);
}

void InputField::setTextComponent(Text* label) {
	m_label.set(label);
	refresh();
}

void InputField::setPlaceholder(Graphic* placeholder) {
	m_placeholder.set(placeholder);
	refresh();
}

void InputField::refresh() {
	if (Text* label = m_label.get()) {
		label->setRichText(false);
		label->setText(m_text);
	}
	if (Graphic* placeholder = m_placeholder.get()) {
		placeholder->setEnabled(m_text.empty());
	}
}

void InputField::activate() {
	if (UiSystem* ui = UiSystem::of(world())) {
		ui->focus(this);
	} else {
		setFocused(true);
	}
}

void InputField::deactivate() {
	if (!m_focused) {
		return;
	}
	// The system's focus is cleared just when this field holds it, so another field's focus is
	// left alone.
	if (UiSystem* ui = UiSystem::of(world()); ui != nullptr && ui->focusedField() == this) {
		ui->focus(nullptr);
	} else {
		setFocused(false);
	}
}

void InputField::setFocused(bool focused) {
	if (focused == m_focused) {
		return;
	}
	// The state changes before listeners run, so an end-edit listener that calls deactivate()
	// returns at once.
	m_focused = focused;
	setWindowTextInput(focused);
	if (!focused) {
		m_onEndEdit.invoke(m_text);
	}
}

void InputField::type(std::string_view utf8) {
	if (!utf8.empty()) {
		setText(m_text + std::string(utf8));
	}
}

void InputField::backspace() {
	if (!m_text.empty()) {
		setText(dropLastCodePoint(m_text));
	}
}

void InputField::submit() {
	// Submit listeners run first, while the field still has focus; the end-edit event follows from
	// deactivate().
	m_onSubmit.invoke(m_text);
	deactivate();
}

void InputField::onDisable() {
	deactivate();
}

void InputField::onPointerClick(const PointerEvent&) {
	if (m_interactable && isActiveAndEnabled() && groupsAllowInteraction(gameObject())) {
		activate();
	}
}

} // namespace platform
