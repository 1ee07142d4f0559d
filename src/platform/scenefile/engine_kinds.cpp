/*
 * Tells the kind registry which engine components content may name and which keys each one takes.
 * A key is bound in one of several ways: straight to a public member, through a getter and setter
 * pair, through a setter that takes a reference, or through a small lambda where the setter's
 * shape does not fit a single value. The enum and record tables at the top supply the words and
 * nested keys those bindings read. UI kinds with a common base start from a shared list of keys
 * and append their own. Control enters through registerEngineKinds, which runs the groups in turn.
 */
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/camera_components.h"
#include "platform/render/effect_components.h"
#include "platform/render/render_components.h"
#include "platform/scenefile/animation_kinds.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/template_instance.h"
#include "platform/ui/ui.h"

namespace platform {

// These specialisations stand ahead of the register functions because C++ wants an explicit
// specialisation declared before the first use that would instantiate the template. A new enum
// used as a key below needs its table up here too.
template <> struct EnumNames<ShapeType> {
	static constexpr std::array<std::pair<ShapeType, std::string_view>, 3> values = {
		{{ShapeType::Circle, "Circle"}, {ShapeType::Box, "Box"}, {ShapeType::Polygon, "Polygon"}}};
};
template <> struct EnumNames<BodyType> {
	static constexpr std::array<std::pair<BodyType, std::string_view>, 3> values = {
		{{BodyType::Static, "Static"}, {BodyType::Kinematic, "Kinematic"}, {BodyType::Dynamic, "Dynamic"}}};
};
template <> struct EnumNames<CanvasRenderMode> {
	static constexpr std::array<std::pair<CanvasRenderMode, std::string_view>, 2> values = {
		{{CanvasRenderMode::ScreenOverlay, "ScreenOverlay"}, {CanvasRenderMode::ScreenCamera, "ScreenCamera"}}};
};
template <> struct EnumNames<ImageType> {
	static constexpr std::array<std::pair<ImageType, std::string_view>, 3> values = {
		{{ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}}};
};
template <> struct EnumNames<FillMethod> {
	static constexpr std::array<std::pair<FillMethod, std::string_view>, 3> values = {
		{{FillMethod::Horizontal, "Horizontal"},
		 {FillMethod::Vertical, "Vertical"},
		 {FillMethod::Radial360, "Radial360"}}};
};
template <> struct EnumNames<FillOrigin> {
	static constexpr std::array<std::pair<FillOrigin, std::string_view>, 4> values = {{{FillOrigin::Bottom, "Bottom"},
																					   {FillOrigin::Right, "Right"},
																					   {FillOrigin::Top, "Top"},
																					   {FillOrigin::Left, "Left"}}};
};
// Content uses the spelling Centre, as the enumerators do. The size of 9 is three rows of three; a
// count above the number of rows would leave an entry with an empty name.
template <> struct EnumNames<TextAnchor> {
	static constexpr std::array<std::pair<TextAnchor, std::string_view>, 9> values = {{
		{TextAnchor::UpperLeft, "UpperLeft"},
		{TextAnchor::UpperCentre, "UpperCentre"},
		{TextAnchor::UpperRight, "UpperRight"},
		{TextAnchor::MiddleLeft, "MiddleLeft"},
		{TextAnchor::MiddleCentre, "MiddleCentre"},
		{TextAnchor::MiddleRight, "MiddleRight"},
		{TextAnchor::LowerLeft, "LowerLeft"},
		{TextAnchor::LowerCentre, "LowerCentre"},
		{TextAnchor::LowerRight, "LowerRight"},
	}};
};
template <> struct EnumNames<SliderDirection> {
	static constexpr std::array<std::pair<SliderDirection, std::string_view>, 2> values = {
		{{SliderDirection::LeftToRight, "LeftToRight"}, {SliderDirection::BottomToTop, "BottomToTop"}}};
};
template <> struct EnumNames<ScrollAxis> {
	static constexpr std::array<std::pair<ScrollAxis, std::string_view>, 2> values = {
		{{ScrollAxis::Horizontal, "Horizontal"}, {ScrollAxis::Vertical, "Vertical"}}};
};

// Lets a beam end be written as a nested object with its own three keys instead of a flat value.
template <> struct RecordFields<BeamEnd> {
	static std::vector<FieldDecl> fields() {
		return {field("object", &BeamEnd::object), field("point", &BeamEnd::point), field("offset", &BeamEnd::offset)};
	}
};

namespace {

// Every key in this group writes the member directly, with no setter in between, so nothing here
// reacts to or limits a value.
void registerPhysicsKinds(KindRegistry& registry) {
	addKind<Rigidbody>(registry, "Rigidbody", {},
					   {field("bodyType", &Rigidbody::bodyType), field("mass", &Rigidbody::mass),
						field("drag", &Rigidbody::drag), field("angularDrag", &Rigidbody::angularDrag),
						field("freezeRotation", &Rigidbody::freezeRotation),
						field("continuous", &Rigidbody::continuous)});
	// The keys for all shapes share one flat list, and shape picks between them. The table itself
	// does not tie radius, size or points to a shape.
	addKind<Collider>(registry, "Collider", {},
					  {field("shape", &Collider::shape), field("center", &Collider::center),
					   field("radius", &Collider::radius), field("size", &Collider::size),
					   field("points", &Collider::points), field("isTrigger", &Collider::isTrigger),
					   field("friction", &Collider::friction), field("bounciness", &Collider::bounciness)});
}

void registerNavigationKinds(KindRegistry& registry) {
	addKind<NavMeshArea>(registry, "NavMeshArea", {}, {field("size", &NavMeshArea::size)});
	// The three movement values go through setters, while updateRotation is written straight to
	// the member. Turning a property into a field would bypass its setter.
	addKind<NavMeshAgent>(
		registry, "NavMeshAgent", {},
		{field("updateRotation", &NavMeshAgent::updateRotation),
		 property("speed", &NavMeshAgent::speed, &NavMeshAgent::setSpeed),
		 property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::setAcceleration),
		 property("stoppingDistance", &NavMeshAgent::stoppingDistance, &NavMeshAgent::setStoppingDistance)});
	addKind<NavMeshSurface>(
		registry, "NavMeshSurface", {},
		{field("agentRadius", &NavMeshSurface::agentRadius), field("cellSize", &NavMeshSurface::cellSize)});
}

// Most keys here are plain members; those bound as property or custom are the ones whose component
// has a setter to go through.
void registerRenderKinds(KindRegistry& registry) {
	addKind<GroundRenderer>(registry, "GroundRenderer", {},
							{field("halfExtents", &GroundRenderer::halfExtents), field("seed", &GroundRenderer::seed),
							 field("colourA", &GroundRenderer::colourA), field("colourB", &GroundRenderer::colourB)});
	addKind<BoxRenderer>(registry, "BoxRenderer", {},
						 {field("size", &BoxRenderer::size), field("colour", &BoxRenderer::colour),
						  field("castShadow", &BoxRenderer::castShadow)});
	addKind<PrismRenderer>(registry, "PrismRenderer", {},
						   {field("radius", &PrismRenderer::radius), field("topRadius", &PrismRenderer::topRadius),
							field("height", &PrismRenderer::height), field("sides", &PrismRenderer::sides),
							field("colour", &PrismRenderer::colour), field("castShadow", &PrismRenderer::castShadow)});
	addKind<FigureRenderer>(registry, "FigureRenderer", {},
							{field("kind", &FigureRenderer::kind), field("colour", &FigureRenderer::colour),
							 field("health", &FigureRenderer::health), field("fallen", &FigureRenderer::fallen)});
	addKind<ProjectileRenderer>(registry, "ProjectileRenderer", {}, {field("style", &ProjectileRenderer::style)});
	addKind<TextMesh>(registry, "TextMesh", {},
					  {field("text", &TextMesh::text), field("height", &TextMesh::height),
					   field("colour", &TextMesh::colour), field("alpha", &TextMesh::alpha),
					   field("offset", &TextMesh::offset), field("font", &TextMesh::font)});
	// The effect is chosen before anything that asks it.
	addKind<ParticleEffect>(registry, "ParticleEffect", {},
							{property("effect", &ParticleEffect::effectName, &ParticleEffect::setEffectName),
							 field("playOnAwake", &ParticleEffect::playOnAwake)});
	addKind<TrailRenderer>(registry, "TrailRenderer", {},
						   {field("time", &TrailRenderer::time),
							field("minVertexDistance", &TrailRenderer::minVertexDistance),
							field("width", &TrailRenderer::width), field("head", &TrailRenderer::head),
							field("tail", &TrailRenderer::tail), field("emitting", &TrailRenderer::emitting)});
	addKind<BeamRenderer>(registry, "BeamRenderer", {},
						  {field("style", &BeamRenderer::style), field("from", &BeamRenderer::from),
						   field("to", &BeamRenderer::to), field("startAlpha", &BeamRenderer::startAlpha),
						   field("endAlpha", &BeamRenderer::endAlpha), field("flicker", &BeamRenderer::flicker)});
	// The setter setView takes pitch and height together, but content writes them as separate
	// keys. Each lambda therefore passes its new value along with the current other one. For pitch
	// 50 and height 12 the calls are setView(50, current height) and then setView(50, 12), so
	// neither key undoes the other, and content may give just one of them.
	addKind<CameraComponent>(
		registry, "CameraComponent", {},
		{property("fieldOfView", &CameraComponent::fieldOfView, &CameraComponent::setFieldOfView),
		 custom<CameraComponent, float>("pitch", [](CameraComponent& c, float v) { c.setView(v, c.height()); }),
		 custom<CameraComponent, float>("height", [](CameraComponent& c, float v) { c.setView(c.pitch(), v); }),
		 property("offset", &CameraComponent::offset, &CameraComponent::setOffset)});
	// The target is a reference to something else in the content, unlike the plain numbers beside
	// it.
	addKind<FollowCamera>(registry, "FollowCamera", {},
						  {field("target", &FollowCamera::target), field("smooth", &FollowCamera::smooth),
						   property("followLerp", &FollowCamera::followLerp, &FollowCamera::setFollowLerp)});
}

// The keys Image, RawImage and Text have in common. It returns a fresh list on each call, so every
// caller can append its own keys without changing the others. A key added here appears on all
// three kinds.
std::vector<FieldDecl> graphicFields() {
	return {property("colour", &Graphic::colour, &Graphic::setColour),
			property("raycastTarget", &Graphic::raycastTarget, &Graphic::setRaycastTarget)};
}

// The common keys of Button, Toggle and Slider. The graphic is bound by its setter alone, with no
// getter named. InputField does not start from this list and declares its own interactable.
std::vector<FieldDecl> selectableFields() {
	return {property("interactable", &Selectable::interactable, &Selectable::setInteractable),
			referenceSetter("targetGraphic", &Selectable::setTargetGraphic)};
}

void registerUiKinds(KindRegistry& registry) {
	addKind<Canvas>(registry, "Canvas", {},
					{property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder),
					 property("renderMode", &Canvas::renderMode, &Canvas::setRenderMode)});
	addKind<RectTransform>(
		registry, "RectTransform", {},
		{property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin),
		 property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax),
		 property("pivot", &RectTransform::pivot, &RectTransform::setPivot),
		 property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta),
		 property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)});
	addKind<CanvasGroup>(
		registry, "CanvasGroup", {},
		{property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha),
		 property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable),
		 property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts),
		 property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::setIgnoreParentGroups)});
	// These two kinds have no keys of their own: adding the component is all content can say about
	// them.
	addKind<RectMask>(registry, "RectMask", {}, {});
	addKind<ModalBlocker>(registry, "ModalBlocker", {}, {});

	std::vector<FieldDecl> image = graphicFields();
	// The extra keys are put in a temporary vector, not looped over as a bare braced list, because
	// the elements of an initializer list are const and could not be moved from. The range-based
	// for keeps the temporary alive until the loop ends. The same pattern serves Text and Slider
	// below.
	for (FieldDecl& f : std::vector<FieldDecl>{
			 custom<Image, std::string>("sprite", [](Image&i, const std::string&name) { i.setSprite(name); }),
			 property("type", &Image::type, &Image::setType),
			 property("fillMethod", &Image::fillMethod, &Image::setFillMethod),
			 property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin),
			 property("fillAmount", &Image::fillAmount, &Image::setFillAmount),
			 property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise)}) {
		image.push_back(std::move(f));
	}
	// The list is moved into the registration, so image must not be used after this line.
	addKind<Image>(registry, "Image", {}, std::move(image));
	std::vector<FieldDecl> raw = graphicFields();
	// A single extra key needs no loop.
	raw.push_back(property("texturePath", &RawImage::texturePath, &RawImage::setTexturePath));
	addKind<RawImage>(registry, "RawImage", {}, std::move(raw));
	std::vector<FieldDecl> text = graphicFields();
	// Both minSize and maxSize feed setBestFitRange, which takes the pair, so each lambda reads
	// the other end back from the component. Content with minSize 10 and maxSize 40 calls it with
	// 10 and the current maximum, then with 10 and 40.
	for (FieldDecl& f : std::vector<FieldDecl>{
			 property("text", &Text::text, &Text::setText), property("font", &Text::font, &Text::setFont),
			 property("fontSize", &Text::fontSize, &Text::setFontSize),
			 property("alignment", &Text::alignment, &Text::setAlignment),
			 property("wrap", &Text::wrap, &Text::setWrap),
			 property("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing),
			 property("bestFit", &Text::bestFit, &Text::setBestFit),
			 custom<Text, int>("minSize", [](Text&t, int v) { t.setBestFitRange(v, t.maxSize()); }),
			 custom<Text, int>("maxSize", [](Text&t, int v) { t.setBestFitRange(t.minSize(), v); }),
			 property("richText", &Text::richText, &Text::setRichText),
			 property("shadowColour", &Text::shadowColour, &Text::setShadowColour),
			 property("shadowOffset", &Text::shadowOffset, &Text::setShadowOffset)}) {
		text.push_back(std::move(f));
	}
	addKind<Text>(registry, "Text", {}, std::move(text));

	// A Button adds nothing to the shared keys, so the returned list goes straight in.
	addKind<Button>(registry, "Button", {}, selectableFields());
	std::vector<FieldDecl> toggle = selectableFields();
	// The lambda is needed because setIsOn takes a second argument, which content has no key for;
	// it is fixed to false here.
	toggle.push_back(custom<Toggle, bool>("isOn", [](Toggle& t, bool on) { t.setIsOn(on, false); }));
	toggle.push_back(referenceSetter("graphic", &Toggle::setGraphic));
	addKind<Toggle>(registry, "Toggle", {}, std::move(toggle));
	std::vector<FieldDecl> slider = selectableFields();
	// The range ends are set one at a time in the manner of the text sizes above: minValue 1 and
	// maxValue 5 give setRange(1, current maximum), then setRange(1, 5). Both ends and
	// wholeNumbers are listed ahead of value, so keep that order when adding keys. As with isOn,
	// the second argument of setValue is fixed to false.
	for (FieldDecl& f : std::vector<FieldDecl>{
			 custom<Slider, float>("minValue", [](Slider&s, float v) { s.setRange(v, s.maxValue()); }),
			 custom<Slider, float>("maxValue", [](Slider&s, float v) { s.setRange(s.minValue(), v); }),
			 property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers),
			 custom<Slider, float>("value", [](Slider&s, float v) { s.setValue(v, false); }),
			 custom<Slider, SliderDirection>("direction", [](Slider&s, SliderDirection d) { s.setDirection(d); }),
			 referenceSetter("fillRect", &Slider::setFillRect),
			 referenceSetter("handleRect", &Slider::setHandleRect)}) {
		slider.push_back(std::move(f));
	}
	addKind<Slider>(registry, "Slider", {}, std::move(slider));
	// The content and viewport keys are references handed to setters, so they name other objects
	// and do not hold nested data.
	addKind<ScrollRect>(
		registry, "ScrollRect", {},
		{custom<ScrollRect, ScrollAxis>("axis", [](ScrollRect& s, ScrollAxis a) { s.setAxis(a); }),
		 property("userScrollEnabled", &ScrollRect::userScrollEnabled, &ScrollRect::setUserScrollEnabled),
		 referenceSetter("content", &ScrollRect::setContent), referenceSetter("viewport", &ScrollRect::setViewport)});
	// The keys are spelled out in full here, including interactable, and there is no
	// targetGraphic. A key added to selectableFields therefore does not reach this kind.
	addKind<InputField>(registry, "InputField", {},
						{property("text", &InputField::text, &InputField::setText),
						 property("characterLimit", &InputField::characterLimit, &InputField::setCharacterLimit),
						 property("interactable", &InputField::interactable, &InputField::setInteractable),
						 referenceSetter("textComponent", &InputField::setTextComponent),
						 referenceSetter("placeholder", &InputField::setPlaceholder)});
}

} // namespace

// The single entry point for engine components. The first four groups are local to this file,
// while the animation and placement groups are declared in headers of their own. A new group has
// to be called from here, or content cannot use its kinds through this function.
void registerEngineKinds(KindRegistry& registry) {
	registerPhysicsKinds(registry);
	registerNavigationKinds(registry);
	registerRenderKinds(registry);
	registerUiKinds(registry);
	registerAnimationKinds(registry);
	registerPlacementKinds(registry);
}

} // namespace platform
