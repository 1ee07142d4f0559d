#pragma once

#include "platform/render/render.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_draw_list.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class GameObject;
class Input;
class InputField;
class World;

/// The interface of one world: draws its canvases, routes the pointer, the wheel, typed text and the
/// back key to the widgets. Create one per world; it hooks itself into the world's input phase and
/// lives until it is destroyed (the hook then does nothing).
///
/// Draw order: root canvases by sorting order (creation order among equals), each depth first with
/// children in sibling order, a parent before its children. Hit tests go the other way: the last drawn
/// raycast target under the pointer takes it, and nothing drawn before an active ModalBlocker can.
class UiSystem {
public:
	/// `input` must outlive this system.
	UiSystem(World& world, const Input& input);
	~UiSystem();
	UiSystem(const UiSystem&) = delete;
	UiSystem& operator=(const UiSystem&) = delete;

	/// The system of `world`, or nullptr.
	static UiSystem* of(const World& world);

	// Screen.
	/// Window size in pixels; the canvas is letterboxed into it. Defaults to the reference canvas size.
	void setScreenSize(Vec2 pixels);
	const CanvasMapping& mapping() const;

	// Frame.
	/// Handles this frame's pointer, wheel, typed text and back key. The input phase calls it.
	void processInput();
	/// Everything the canvases draw this frame, in order.
	UiDrawList buildDrawList() const;
	/// buildDrawList, painted through the renderer's interface layer.
	void paint(Renderer& renderer) const;

	// Queries.
	/// Objects whose raycast targets lie under a window point, topmost first (modality applied).
	std::vector<GameObject*> raycastAll(Vec2 screenPoint) const;
	/// The topmost one, or nullptr.
	GameObject* raycast(Vec2 screenPoint) const;
	/// Whether the current press began on the interface (so the game should not treat it as its own).
	bool pointerCaptured() const;

	// Back key.
	/// Gives one press to the topmost taker that wants it; returns whether one took it.
	bool dispatchBackKey();

	// Text entry.
	/// The input field that receives typed text, or nullptr.
	InputField* focusedField() const;
	/// Moves the focus (nullptr ends editing); the field losing it finishes its edit.
	void focus(InputField* field);

private:
	struct Impl;
	std::shared_ptr<Impl> m_impl;
};

} // namespace platform
