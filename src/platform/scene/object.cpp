/*
 * Keeps the object tree, its poses and its active flags consistent, and links components to the
 * world's services. Transforms store local values; a child's world pose is worked out through its
 * parents and kept until a newer stamp appears on that path. A change of parent or active flag
 * first updates the flags down the tree, then tells the World the state before. Components hand
 * routines and delayed calls to the world's schedulers together with their anchor, which shows
 * whether the owner still lives.
 */
#include "platform/scene/object.h"

#include "platform/base/log.h"
#include "platform/scene/world.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {
std::atomic<ObjectId> g_nextId{1};
} // namespace

Object::Object()
	: m_id(g_nextId++), m_anchor(std::allocate_shared<detail::Anchor>(SceneObjectAllocator<detail::Anchor>())) {}
Object::Object(const Object&) : Object() {}
Object::~Object() {
	// Refs share ownership of the anchor, so they can still read this flag after the object's
	// memory is gone.
	m_anchor->alive = false;
}

// Transform

void Transform::setPosition(Vec3 position) {
	// With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as (14 - 10) / 2 = 2.
	m_localPosition = m_parent == nullptr ? position : m_parent->inverseTransformPoint(position);
	markMoved();
}

void Transform::setRotation(Quat rotation) {
	m_localRotation = m_parent == nullptr ? rotation : glm::inverse(m_parent->rotation()) * rotation;
	markMoved();
}

// Reached through worldPose(), which the getters use only when there is a parent, so m_parent is
// not null here.
void Transform::refreshWorldPose(std::uint64_t stamp) const {
	// The same steps up the parents as when nothing was kept, so the kept values have the very same bits.
	m_worldPose.position = m_parent->transformPoint(m_localPosition);
	m_worldPose.rotation = m_parent->rotation() * m_localRotation;
	m_worldPose.scale = m_parent->lossyScale() * m_localScale;
	m_worldPose.stamp = stamp;
}

Vec3 Transform::eulerAngles() const {
	return eulerDegreesOf(rotation());
}

Vec3 Transform::localEulerAngles() const {
	return eulerDegreesOf(m_localRotation);
}

Vec3 eulerDegreesOf(const Quat& q) {
	// Inverse of fromEulerDegrees (y * x * z order).
	const glm::mat3 m = glm::mat3_cast(q);
	// Rounding can push the sine slightly past 1, where asin would give NaN.
	const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
	const float x = std::asin(sx);
	float y = 0.0f;
	float z = 0.0f;
	if (std::abs(sx) < 0.9999f) {
		y = std::atan2(m[2][0], m[2][2]);
		z = std::atan2(m[0][1], m[1][1]);
	} else {
		// Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis. Roll stays
		// 0 and yaw takes the whole turn.
		y = std::atan2(-m[0][2], m[0][0]);
	}
	// A pitch of -30 reads back as 330.
	auto wrap = [](float degrees) { return degrees < 0.0f ? degrees + 360.0f : degrees; };
	return {wrap(x * kRadToDeg), wrap(y * kRadToDeg), wrap(z * kRadToDeg)};
}

void Transform::lookAt(Vec3 target) {
	const Vec3 dir = target - position();
	// A target within a millionth of a unit gives no usable direction, and normalising zero would
	// give NaN; the rotation stays.
	if (glm::dot(dir, dir) < 1e-12f) {
		return;
	}
	const Vec3 f = glm::normalize(dir);
	const float yaw = std::atan2(f.x, f.z);
	// Positive pitch tips forward down, hence the minus: a target 45 degrees above gives -45.
	const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f));
	setRotation(glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0)));
}

Vec3 Transform::transformPoint(Vec3 local) const {
	// Scale, then rotation, then offset; inverseTransformPoint undoes them in the opposite order.
	const Vec3 p = m_localPosition + m_localRotation * (m_localScale * local);
	return m_parent == nullptr ? p : m_parent->transformPoint(p);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
	// The recursion reaches the root first, so the outermost transform is undone before the inner
	// ones.
	const Vec3 inParent = m_parent == nullptr ? world : m_parent->inverseTransformPoint(world);
	const Vec3 unrotated = glm::inverse(m_localRotation) * (inParent - m_localPosition);
	// A zero scale flattens its axis, so no local value can be recovered; 0 stands in for a
	// division by zero.
	auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
	return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
			safeDiv(unrotated.z, m_localScale.z)};
}

void Transform::setParent(Transform* parent, bool keepWorld) {
	if (parent == m_parent) {
		return;
	}
	// A cycle would make every walk up the parents endless.
	if (parent != nullptr && (parent == this || parent->isChildOf(*this))) {
		logWarning("setParent refused: " + m_owner.name() + " cannot become a child of its own descendant");
		return;
	}
	// Read before m_parent changes; afterwards these getters would answer through the new parent.
	const Vec3 worldPos = position();
	const Quat worldRot = rotation();
	const Vec3 worldScale = lossyScale();
	const bool wasActive = m_owner.activeInHierarchy();
	if (m_parent != nullptr) {
		auto& siblings = m_parent->m_children;
		siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
	}
	m_parent = parent;
	// The local values are unchanged, but the world pose now depends on another parent, so kept
	// poses here and below must expire.
	markMoved();
	if (parent != nullptr) {
		parent->m_children.push_back(this);
		if (parent->m_owner.m_scene != m_owner.m_scene) {
			m_owner.world().moveToScene(m_owner, *parent->m_owner.m_scene);
		}
	}
	m_owner.refreshChainActive();
	if (keepWorld) {
		setPosition(worldPos);
		setRotation(worldRot);
		const Vec3 parentScale = parent == nullptr ? Vec3(1.0f) : parent->lossyScale();
		// World scale 6 under a parent scale of 2 becomes local 3. On an axis where the parent's
		// scale is 0, the world value is stored as it is.
		auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
		m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
						safeDiv(worldScale.z, parentScale.z)};
		markMoved();
	}
	// Told last, so whatever the world runs in response sees the final parent, scene and pose.
	m_owner.world().onObjectActivityChanged(m_owner, wasActive);
}

void Transform::setAsLastSibling() {
	if (m_parent != nullptr) {
		// The parent's list contains at least this transform, so the subtraction cannot wrap below
		// zero.
		setSiblingIndex(m_parent->m_children.size() - 1);
	}
}

void Transform::setAsFirstSibling() {
	setSiblingIndex(0);
}

void Transform::setSiblingIndex(std::size_t index) {
	if (m_parent == nullptr) {
		return;
	}
	auto& siblings = m_parent->m_children;
	siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
	// The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Larger
	// values mean last.
	index = std::min(index, siblings.size());
	siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

std::size_t Transform::siblingIndex() const {
	if (m_parent == nullptr) {
		return 0;
	}
	const auto& siblings = m_parent->m_children;
	return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::detachChildren() {
	// Each setParent call removes the child from m_children, so the list is read afresh every time
	// rather than iterated.
	while (!m_children.empty()) {
		m_children.back()->setParent(nullptr, true);
	}
}

Transform& Transform::root() {
	Transform* t = this;
	while (t->m_parent != nullptr) {
		t = t->m_parent;
	}
	return *t;
}

Transform* Transform::find(std::string_view path) const {
	// "Panel/Button" looks for a child "Panel", then searches it for "Button". If that fails,
	// later siblings also named "Panel" are tried.
	const auto slash = path.find('/');
	const std::string_view head = path.substr(0, slash);
	for (Transform* child : m_children) {
		if (child->m_owner.name() != head) {
			continue;
		}
		if (slash == std::string_view::npos) {
			return child;
		}
		if (Transform* found = child->find(path.substr(slash + 1))) {
			return found;
		}
	}
	return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
	// Starts at the parent, so a transform is not its own child; setParent tests that case
	// separately.
	for (const Transform* t = m_parent; t != nullptr; t = t->m_parent) {
		if (t == &ancestor) {
			return true;
		}
	}
	return false;
}

// GameObject

GameObject::GameObject(World& world, std::string name) : m_world(world), m_transform(*this), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
	if (layer < 0 || layer >= 32) {
		logWarning("layer " + std::to_string(layer) + " is outside 0..31; " + m_name + " keeps layer " +
				   std::to_string(m_layer));
		return;
	}
	m_layer = layer;
}

void GameObject::refreshChainActive() {
	const Transform* parent = m_transform.parent();
	// Uses the parent's stored flag, so parents must be refreshed before children. A child
	// switched off by its own flag stays false when its parent is activated, and the walk stops
	// there.
	const bool chainActive = m_activeSelf && (parent == nullptr || parent->gameObject().m_chainActive);
	if (chainActive == m_chainActive) {
		return; // the children's chains are as they were
	}
	m_chainActive = chainActive;
	for (Transform* child : m_transform.children()) {
		child->gameObject().refreshChainActive();
	}
}

void GameObject::setActive(bool active) {
	if (active == m_activeSelf) {
		return;
	}
	// Taken before the flags change, since the world needs the old state to compare with the new
	// one.
	const bool wasActive = activeInHierarchy();
	m_activeSelf = active;
	refreshChainActive();
	m_world.onObjectActivityChanged(*this, wasActive);
}

Scene* GameObject::scene() const {
	return m_scene;
}

// Component

bool Component::isBeingDestroyed() const {
	if (!alive() || m_destroyRequested) {
		return true;
	}
	for (const Transform* t = &m_gameObject->transform(); t != nullptr; t = t->parent()) {
		if (t->gameObject().destroyRequested()) {
			return true;
		}
	}
	return false;
}

void Component::setFrameHookIdle(FrameHook hook, bool idle) {
	const FrameHookMask bit = frameHookBit(hook);
	const FrameHookMask idleHooks =
		idle ? static_cast<FrameHookMask>(m_idleFrameHooks | bit) : static_cast<FrameHookMask>(m_idleFrameHooks & ~bit);
	if (idleHooks == m_idleFrameHooks) {
		return;
	}
	m_idleFrameHooks = idleHooks;
	// Only a started component holds a live bit; the others get theirs when they start.
	if (m_started && alive() && !m_gameObject->isTemplate()) {
		world().refreshFrameHooks(*this);
	}
}

void Component::setFrameHookIdleUntil(FrameHook hook, double time) {
	// A time already reached, or a component not yet attached, clears the idle state instead, so
	// the hook keeps being called.
	const bool waits = m_gameObject != nullptr && time > world().time().time();
	setFrameHookIdle(hook, waits);
	if (waits) {
		world().wakeFrameHookAt(*this, hook, time);
	}
}

void attachComponentTo(World& world, GameObject& object, std::unique_ptr<Component> component) {
	world.attachComponent(object, std::move(component));
}

Component::~Component() {
	// Pending entries in the scheduler point at m_invokes, so they must be unlinked before the
	// list is freed.
	InvokeScheduler::cancelAll(m_invokes);
}

void Component::setEnabled(bool enabled) {
	if (enabled == m_enabled) {
		return;
	}
	m_enabled = enabled;
	// Before attachment there is no world to tell; the flag alone is kept.
	if (m_gameObject != nullptr) {
		world().onComponentEnabledChanged(*this);
	}
}

RoutineHandle Component::startRoutine(Routine routine) {
	if (m_gameObject == nullptr || !m_gameObject->activeInHierarchy() || m_destroyRequested) {
		logWarning("routine not started: " + (m_gameObject ? m_gameObject->name() : std::string("?")) + " is inactive");
		return {};
	}
	m_startedRoutines = true;
	return world().routines().start(std::move(routine), anchor(), &m_routineEpoch);
}

void Component::stopRoutine(RoutineHandle handle) {
	world().routines().stop(handle);
}

void Component::stopAllRoutines() {
	endRoutines();
}

void Component::endRoutines() {
	// The scheduler was given this counter's address, so raising it ends all earlier routines at
	// once without a walk over them.
	++m_routineEpoch;
	if (m_startedRoutines) {
		world().routines().ownerStopped();
	}
}

bool Component::isRoutineRunning(RoutineHandle handle) const {
	return world().routines().isRunning(handle);
}

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
	// The scheduler repeats any call whose period is 0 or more; -1 marks a single call.
	world().invokes().schedule(m_invokes, anchor(), std::move(name), world().time().time(), delay, -1.0f,
							   std::move(fn));
}

void Component::invokeRepeating(std::string name, float delay, float period, std::function<void()> fn) {
	// A negative period is raised to 0, so the call still repeats, once per frame, instead of
	// being taken for a single one.
	world().invokes().schedule(m_invokes, anchor(), std::move(name), world().time().time(), delay,
							   std::max(0.0f, period), std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
	InvokeScheduler::cancel(m_invokes, name);
}

void Component::cancelInvoke() {
	InvokeScheduler::cancelAll(m_invokes);
}

bool Component::isInvoking(std::string_view name) const {
	return InvokeScheduler::isPending(m_invokes, name);
}

} // namespace platform
