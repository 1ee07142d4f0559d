/*
 * Runs the canvas interface of a world: it draws it, finds what lies under the pointer, and turns
 * mouse, text and back key input into calls on components. One Walker pass over the canvas trees
 * serves drawing, hit testing and back key order, so all three agree on what is on top. Once per
 * frame processInput() feeds the press, move and release steps, which share the handlers chosen at
 * the press. Those handlers are held as Refs and tested again before each call, since any callback
 * may disable or remove them.
 */
#include "platform/ui/ui_system.h"

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_settings.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

// A list rather than a map, because a world may have several systems at once; of() picks the
// newest.
std::vector<std::pair<const World*, UiSystem*>>& registry() {
	static std::vector<std::pair<const World*, UiSystem*>> systems;
	return systems;
}

/// One raycast target as the walk met it.
struct HitEntry {
	GameObject* object = nullptr;
	// From canvas units to the object's own space, where rect is given.
	UiMatrix inverse{1.0f};
	UiRect rect;
	// In screen pixels, unlike rect; empty when nothing clips.
	std::optional<RectF> clip;
};

// What an object passes down to its children. Each visit works on its own copy, so changes never
// leak to siblings.
struct WalkState {
	UiMatrix matrix{1.0f};
	float alpha = 1.0f;
	bool blocksRaycasts = true;
	std::optional<RectF> clip;
};

bool insideClip(const std::optional<RectF>& clip, Vec2 p) {
	return !clip || (p.x >= clip->x && p.y >= clip->y && p.x <= clip->x + clip->w && p.y <= clip->y + clip->h);
}

// Boxes (0, 0, 100, 100) and (80, 20, 50, 50) give (80, 20, 20, 50). Boxes that do not meet give a
// size of 0, never a negative one.
RectF intersect(const std::optional<RectF>& a, const RectF& b) {
	if (!a) {
		return b;
	}
	const float x0 = std::max(a->x, b.x);
	const float y0 = std::max(a->y, b.y);
	const float x1 = std::min(a->x + a->w, b.x + b.w);
	const float y1 = std::min(a->y + a->h, b.y + b.h);
	return RectF{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The upright box around the mapped corners, so a rotated mask clips to its enclosing box and not
// to its slanted outline.
RectF screenBox(const UiMatrix& matrix, const UiRect& rect, const CanvasMapping& mapping) {
	Vec2 lo(1e30f);
	Vec2 hi(-1e30f);
	for (const Vec2 corner :
		 {rect.min(), rect.max(), Vec2(rect.min().x, rect.max().y), Vec2(rect.max().x, rect.min().y)}) {
		const Vec2 p = mapping.toScreen(applyMatrix(matrix, corner));
		lo = glm::min(lo, p);
		hi = glm::max(hi, p);
	}
	return RectF{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

/// Walks the canvases in draw order, drawing into `list` and collecting hits and draw order when asked.
class Walker {
public:
	Walker(const World& world, const CanvasMapping& mapping) : m_world(world), m_mapping(mapping) {}

	// Each output is optional; a null pointer skips that part of the walk.
	UiDrawList* list = nullptr;
	std::vector<HitEntry>* hits = nullptr;
	std::unordered_map<const GameObject*, int>* order = nullptr;

	void run() {
		std::vector<Canvas*> roots;
		for (Canvas* canvas : m_world.findObjectsOfType<Canvas>()) {
			if (canvas->enabled() && canvas->isRootCanvas()) {
				roots.push_back(canvas);
			}
		}
		// Lower sorting orders come first and so end up underneath. The stable sort keeps canvases
		// with equal orders in the sequence in which they were found.
		std::stable_sort(roots.begin(), roots.end(),
						 [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
		for (Canvas* canvas : roots) {
			visit(canvas->gameObject(), WalkState{});
		}
	}

private:
	void visit(GameObject& object, const WalkState& parent) {
		// Returning here leaves out the whole subtree, not just this object.
		if (!object.activeSelf() || object.destroyRequested()) {
			return;
		}
		WalkState state = parent;
		const RectTransform* rect = object.getComponent<RectTransform>();
		if (rect != nullptr) {
			state.matrix = parent.matrix * rect->localMatrix();
		}
		for (const CanvasGroup* group : object.getComponents<CanvasGroup>()) {
			if (!group->enabled()) {
				continue;
			}
			// A group of 0.5 under an inherited 0.8 gives 0.4; with ignoreParentGroups it gives
			// 0.5. Several groups on one object combine in turn.
			state.alpha = group->ignoreParentGroups() ? group->alpha() : state.alpha * group->alpha();
			state.blocksRaycasts =
				group->ignoreParentGroups() ? group->blocksRaycasts() : state.blocksRaycasts && group->blocksRaycasts();
		}
		// Numbered parent before child and across all canvases, so a higher number means drawn
		// later.
		if (order != nullptr) {
			(*order)[&object] = m_counter++;
		}
		if (hits != nullptr) {
			// Forgets all hits met so far, which are those drawn underneath. This must come before
			// the graphics below, so that the blocker's own graphics and children can still be
			// hit.
			if (const auto* modal = object.getComponent<ModalBlocker>(); modal != nullptr && modal->enabled()) {
				hits->clear();
			}
		}
		if (rect != nullptr) {
			for (const Graphic* graphic : object.getComponents<Graphic>()) {
				if (!graphic->enabled()) {
					continue;
				}
				if (list != nullptr) {
					UiDrawContext context{*list, m_mapping, state.matrix, state.alpha};
					graphic->draw(context);
				}
				// A matrix squashed to almost no area has no usable inverse, so such a graphic is
				// drawn but cannot be hit.
				if (hits != nullptr && graphic->raycastTarget() && state.blocksRaycasts &&
					std::abs(glm::determinant(state.matrix)) > 1e-12f) {
					hits->push_back({&object, glm::inverse(state.matrix), rect->rect(), state.clip});
				}
			}
		}
		const auto* mask = object.getComponent<RectMask>();
		const bool clips = rect != nullptr && mask != nullptr && mask->enabled();
		if (clips) {
			// Set only after the object's own graphics, so a mask clips its children and not
			// itself. Nested masks can only narrow the area.
			state.clip = intersect(parent.clip, screenBox(state.matrix, rect->rect(), m_mapping));
			if (list != nullptr) {
				list->commands.emplace_back(UiClip{state.clip});
			}
		}
		// Children may be re-parented by handlers run elsewhere, never during the walk.
		for (Transform* child : object.transform().children()) {
			visit(child->gameObject(), state);
		}
		// Gives the parent's clip back, or the siblings drawn next would be cut by this mask.
		if (clips && list != nullptr) {
			list->commands.emplace_back(UiClip{parent.clip});
		}
	}

	const World& m_world;
	const CanvasMapping& m_mapping;
	int m_counter = 0;
};

/// The first component from `object` up through its parents that implements `I` and is active and enabled.
template <class I> Component* findHandler(GameObject* object) {
	for (Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr; t = t->parent()) {
		for (Component* c : t->gameObject().getComponents<Component>()) {
			if (dynamic_cast<I*>(c) != nullptr && c->isActiveAndEnabled()) {
				// Handed back as a Component so that it fits a Ref and can be compared with
				// handlers of other interfaces.
				return c;
			}
		}
	}
	return nullptr;
}

// Tests the state at the moment of the call: a handler found at the press may have been disabled
// since.
template <class I> I* as(const Ref<Component>& ref) {
	Component* c = ref.get();
	return c != nullptr && c->isActiveAndEnabled() ? dynamic_cast<I*>(c) : nullptr;
}

} // namespace

struct UiSystem::Impl {
	Impl(World& w, const Input& i) : world(w), input(i) {}

	World& world;
	const Input& input;
	// Maps for the reference size until setScreenSize() is called.
	CanvasMapping mapping = CanvasMapping::letterbox(kCanvasReferenceSize);

	// The current press.
	bool pressed = false;
	bool dragging = false;
	// True only when the press landed on something in the interface; a press on empty space sets
	// pressed but not this.
	bool captured = false;
	// The start of the press, for the drag threshold, while lastPosition gives the step between
	// two moves.
	Vec2 pressPosition{0.0f};
	Vec2 lastPosition{0.0f};
	Ref<Component> downHandler;
	Ref<Component> upHandler;
	Ref<Component> clickHandler;
	Ref<Component> dragHandler;

	// Changed only through UiSystem::focus(), which keeps the fields' own focused flags in step.
	Ref<InputField> focused;

	std::vector<HitEntry> hits() const {
		std::vector<HitEntry> entries;
		Walker walker(world, mapping);
		walker.hits = &entries;
		walker.run();
		return entries;
	}

	std::vector<GameObject*> raycastAll(Vec2 p) const {
		std::vector<GameObject*> found;
		const Vec2 canvasPoint = mapping.toCanvas(p);
		const auto entries = hits();
		// Entries are in draw order, so reading them backwards puts the topmost object first.
		for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
			if (!insideClip(it->clip, p) || !it->rect.contains(applyMatrix(it->inverse, canvasPoint))) {
				continue;
			}
			// An object with several raycast graphics is listed once, at its topmost hit.
			if (std::find(found.begin(), found.end(), it->object) == found.end()) {
				found.push_back(it->object);
			}
		}
		return found;
	}

	PointerEvent event(Vec2 position, Vec2 delta) const {
		PointerEvent e;
		e.position = position;
		e.delta = delta;
		e.pressPosition = pressPosition;
		return e;
	}

	void press(Vec2 p, UiSystem& self) {
		const auto under = raycastAll(p);
		GameObject* target = under.empty() ? nullptr : under.front();
		pressed = true;
		dragging = false;
		captured = target != nullptr;
		pressPosition = p;
		lastPosition = p;
		// Pressing outside the focused field and its children ends the edit, before the new press
		// reaches its handler.
		if (InputField* field = focused.get()) {
			const bool onField = target != nullptr && (target == &field->gameObject() ||
													   target->transform().isChildOf(field->gameObject().transform()));
			if (!onField) {
				self.focus(nullptr);
			}
		}
		// Each kind is searched for separately and may sit on a different ancestor: over a button
		// in a scroll view, the click goes to the button and the drag to the scroll view.
		downHandler = Ref<Component>(findHandler<PointerDownHandler>(target));
		upHandler = Ref<Component>(findHandler<PointerUpHandler>(target));
		clickHandler = Ref<Component>(findHandler<PointerClickHandler>(target));
		dragHandler = Ref<Component>(findHandler<DragHandler>(target));
		if (auto* h = as<PointerDownHandler>(downHandler)) {
			h->onPointerDown(event(p, Vec2(0.0f)));
		}
	}

	void move(Vec2 p) {
		const Vec2 delta = p - lastPosition;
		if (!dragging && dragHandler.get() != nullptr &&
			glm::length(p - pressPosition) >= uiSettings().dragThresholdPixels) {
			dragging = true;
			// A drag is not a click; a pressed widget that is not the one dragged lets go.
			clickHandler = nullptr;
			// A button inside a scroll view is released here, so it does not stay pressed while
			// the list moves. A slider is both the pressed and the dragged widget, so it keeps its
			// press until the real release.
			if (upHandler.get() != dragHandler.get()) {
				if (auto* h = as<PointerUpHandler>(upHandler)) {
					h->onPointerUp(event(p, Vec2(0.0f)));
				}
				upHandler = nullptr;
			}
			if (auto* h = as<BeginDragHandler>(dragHandler)) {
				// The start carries the whole travel since the press; the onDrag that may follow
				// in the same call carries only the latest step.
				h->onBeginDrag(event(p, p - pressPosition));
			}
		}
		if (dragging && delta != Vec2(0.0f)) {
			if (auto* h = as<DragHandler>(dragHandler)) {
				h->onDrag(event(p, delta));
			}
		}
		lastPosition = p;
	}

	void release(Vec2 p) {
		// Delivers the last stretch of travel first. It can still cross the threshold, which turns
		// the click into a drag.
		move(p);
		if (auto* h = as<PointerUpHandler>(upHandler)) {
			h->onPointerUp(event(p, Vec2(0.0f)));
		}
		if (Component* click = clickHandler.get()) {
			const auto under = raycastAll(p);
			GameObject* target = under.empty() ? nullptr : under.front();
			// Raycast anew: the click counts only if the release point leads to the same handler
			// as the press, so sliding off a button cancels it.
			if (findHandler<PointerClickHandler>(target) == click) {
				if (auto* h = as<PointerClickHandler>(clickHandler)) {
					h->onPointerClick(event(p, Vec2(0.0f)));
				}
			}
		}
		if (dragging) {
			if (auto* h = as<EndDragHandler>(dragHandler)) {
				h->onEndDrag(event(p, Vec2(0.0f)));
			}
		}
		pressed = false;
		dragging = false;
		captured = false;
		downHandler = upHandler = clickHandler = dragHandler = nullptr;
	}

	void scroll(Vec2 p, Vec2 amount) {
		const auto under = raycastAll(p);
		GameObject* target = under.empty() ? nullptr : under.front();
		if (auto* c = findHandler<ScrollHandler>(target)) {
			PointerEvent e = event(p, Vec2(0.0f));
			e.scroll = amount;
			// The cast cannot fail, as findHandler() has already tested for this interface.
			dynamic_cast<ScrollHandler*>(c)->onScroll(e);
		}
	}

	void typeText(UiSystem& self) {
		InputField* field = focused.get();
		if (field == nullptr) {
			return;
		}
		// A field hidden or disabled during the edit gives up focus instead of taking unseen text.
		if (!field->isActiveAndEnabled()) {
			self.focus(nullptr);
			return;
		}
		// Text goes in before the keys, so a Return in the same frame submits what was just typed.
		field->type(input.textInput());
		if (input.keyPressed(Key::Backspace)) {
			field->backspace();
		}
		if (input.keyPressed(Key::Return)) {
			field->submit();
		}
	}
};

UiSystem::UiSystem(World& world, const Input& input) : m_impl(std::make_shared<Impl>(world, input)) {
	auto& systems = registry();
	if (of(world) != nullptr) {
		logWarning("UiSystem: this world already has one; the newer one takes over");
	}
	systems.emplace_back(&world, this);
	// The world may keep the hook longer than this system lives. Once the state is gone lock()
	// fails, and self is not touched.
	std::weak_ptr<Impl> weak = m_impl;
	UiSystem* self = this;
	world.addPhaseHook(FramePhase::Input, [weak, self] {
		if (weak.lock()) {
			self->processInput();
		}
	});
}

UiSystem::~UiSystem() {
	if (InputField* field = m_impl->focused.get()) {
		field->setFocused(false);
	}
	auto& systems = registry();
	// Removes only this system's entry; an older system of the same world is then found by of()
	// again.
	std::erase_if(systems, [this](const auto& entry) { return entry.second == this; });
}

UiSystem* UiSystem::of(const World& world) {
	const auto& systems = registry();
	for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
		if (it->first == &world) {
			return it->second;
		}
	}
	return nullptr;
}

void UiSystem::setScreenSize(Vec2 pixels) {
	m_impl->mapping = CanvasMapping::letterbox(pixels);
}

const CanvasMapping& UiSystem::mapping() const {
	return m_impl->mapping;
}

void UiSystem::processInput() {
	Impl& s = *m_impl;
	const Input& in = s.input;
	const Vec2 p = in.mousePosition();
	if (in.mousePressed(MouseButton::Left)) {
		// A press is still open although a new one starts, so it is closed first and its handlers
		// get their release.
		if (s.pressed) {
			s.release(p);
		}
		s.press(p, *this);
	} else if (s.pressed && in.mouseDown(MouseButton::Left)) {
		s.move(p);
	}
	// Not an else branch, so a click shorter than a frame is pressed and released in one call. If
	// the button is already down again, the press stays open.
	if (s.pressed && in.mouseReleased(MouseButton::Left) && !in.mouseDown(MouseButton::Left)) {
		s.release(p);
	}
	if (in.wheel() != Vec2(0.0f)) {
		s.scroll(p, in.wheel());
	}
	s.typeText(*this);
	// Handled after typing, so text from the same frame still reaches the field before the edit
	// ends.
	if (in.backPressed()) {
		// Escape while typing ends the edit and goes to no other taker.
		if (s.focused.get() != nullptr) {
			focus(nullptr);
		} else {
			dispatchBackKey();
		}
	}
}

UiDrawList UiSystem::buildDrawList() const {
	UiDrawList list;
	Walker walker(m_impl->world, m_impl->mapping);
	walker.list = &list;
	walker.run();
	return list;
}

void UiSystem::paint(Renderer& renderer) const {
	paintUiDrawList(buildDrawList(), renderer);
}

std::vector<GameObject*> UiSystem::raycastAll(Vec2 screenPoint) const {
	return m_impl->raycastAll(screenPoint);
}

GameObject* UiSystem::raycast(Vec2 screenPoint) const {
	const auto all = raycastAll(screenPoint);
	return all.empty() ? nullptr : all.front();
}

bool UiSystem::pointerCaptured() const {
	return m_impl->captured;
}

bool UiSystem::dispatchBackKey() {
	World& world = m_impl->world;
	std::unordered_map<const GameObject*, int> order;
	Walker walker(world, m_impl->mapping);
	walker.order = &order;
	walker.run();

	// Collected in full before any handler runs, as a handler may change the scene. The Ref lets
	// as() skip takers that an earlier one disabled.
	struct Candidate {
		Ref<Component> component;
		int priority;
		int drawIndex;
		std::size_t created;
	};
	std::vector<Candidate> candidates;
	const auto takers = world.findObjectsOfType<BackKeyHandler>();
	for (std::size_t i = 0; i < takers.size(); ++i) {
		auto* component = dynamic_cast<Component*>(takers[i]);
		if (component == nullptr || !component->isActiveAndEnabled()) {
			continue;
		}
		// Takers whose object the walk did not meet get -1 and come after the drawn ones of equal
		// priority.
		const auto it = order.find(&component->gameObject());
		candidates.push_back(
			{Ref<Component>(component), takers[i]->backKeyPriority(), it == order.end() ? -1 : it->second, i});
	}
	// Highest priority first, then the topmost: at equal priority, draw index 12 is asked before
	// 5. Remaining ties go to the one found later.
	std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
		if (a.priority != b.priority) {
			return a.priority > b.priority;
		}
		if (a.drawIndex != b.drawIndex) {
			return a.drawIndex > b.drawIndex;
		}
		return a.created > b.created;
	});
	for (const Candidate& candidate : candidates) {
		// A taker that returns false passes the key on to the next; the first true ends the
		// search.
		if (auto* taker = as<BackKeyHandler>(candidate.component); taker != nullptr && taker->onBackKey()) {
			return true;
		}
	}
	return false;
}

InputField* UiSystem::focusedField() const {
	return m_impl->focused.get();
}

void UiSystem::focus(InputField* field) {
	InputField* previous = m_impl->focused.get();
	if (previous == field) {
		return;
	}
	// Switched before the fields are told, so focusedField() already gives the new answer during
	// their calls. The old field is told first, and a null field just clears the focus.
	m_impl->focused = Ref<InputField>(field);
	if (previous != nullptr) {
		previous->setFocused(false);
	}
	if (field != nullptr) {
		field->setFocused(true);
	}
}

} // namespace platform
