/*
 * Turns descriptions of boxes, figures, beams, texts and the like into coloured faces for a
 * backend. World draws work from the camera copied in beginFrame and gather in a WorldBatch, which
 * endWorld flushes to the backend. Interface draws skip the batch and send their triangles
 * straight away, so they stack in call order and lie over the world when they come after endWorld.
 * Textures and fonts are handed out as ids counted from one, which leaves zero for "none" or the
 * default.
 */
#include "platform/render/render.h"

#include "platform/base/assert.h"
#include "platform/base/log.h"
#include "platform/render/render_backend.h"
#include "platform/render/world_batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

namespace platform {

namespace {

using GroundLayer = WorldBatch::GroundLayer;

// Also the length of the corner arrays in addPrismIn, which clamps its side count to this before
// filling them.
constexpr int kMaxPrismSides = 16;
// Texts and bars sit in front of whatever stands at the same spot.
constexpr float kOverlayBias = -0.6f;
// A second pass drawn over a first one at the same depth (a core over its glow).
constexpr float kLayerBias = -0.01f;
// Decals and shadows lie this far above the ground plane, metres.
constexpr float kShadowLift = 0.01f;
constexpr float kMinTextPixels = 8.0f;
constexpr float kMaxTextPixels = 160.0f;

/// A frame of local axes: positions and directions in local units map into the world.
struct Basis {
	Vec3 x{1.0f, 0.0f, 0.0f};
	Vec3 y{0.0f, 1.0f, 0.0f};
	Vec3 z{0.0f, 0.0f, 1.0f};
	Vec3 origin{0.0f};

	Vec3 point(Vec3 local) const { return origin + x * local.x + y * local.y + z * local.z; }
	// Leaves the origin out, because a normal turns with the axes but does not move with them.
	Vec3 direction(Vec3 local) const { return x * local.x + y * local.y + z * local.z; }
};

// Yaw turns about the vertical: at 0 the local z axis is world +z, at 90 it is world +x. Figures
// face along local z, so this is also the way they look.
Basis yawBasis(float yawDegrees, Vec3 origin) {
	const float a = yawDegrees * kDegToRad;
	return {{std::cos(a), 0.0f, -std::sin(a)}, {0.0f, 1.0f, 0.0f}, {std::sin(a), 0.0f, std::cos(a)}, origin};
}

/// `basis` tipped forward by `degrees` about its x axis at local height `pivotY`; local heights keep
/// measuring from the feet, so parts above the pivot lean and the pivot stays put.
Basis leanedBasis(const Basis& basis, float pivotY, float degrees) {
	if (degrees == 0.0f) {
		return basis;
	}
	const float a = degrees * kDegToRad;
	Basis out = basis;
	out.y = basis.y * std::cos(a) + basis.z * std::sin(a);
	out.z = basis.z * std::cos(a) - basis.y * std::sin(a);
	// Solves for the origin that keeps the pivot where it was: the new up axis times pivotY, added
	// to this origin, gives the old world position of the pivot again. Turning the axes alone
	// would swing the whole body about the feet.
	out.origin = basis.point({0.0f, pivotY, 0.0f}) - out.y * pivotY;
	return out;
}

// Depends on nothing but its arguments, and unsigned arithmetic wraps by definition, so the same
// cell and seed give the same value in every frame. Ground tiles keep their shade that way, and a
// beam with a constant seed keeps its shape.
std::uint32_t hash(std::int32_t i, std::int32_t j, std::uint32_t seed) {
	std::uint32_t h =
		static_cast<std::uint32_t>(i) * 0x8da6b343u ^ static_cast<std::uint32_t>(j) * 0xd8163841u ^ seed * 0xcb1ab31fu;
	h ^= h >> 13;
	h *= 0x5bd1e995u;
	h ^= h >> 15;
	return h;
}

/// In [-1, 1].
float signedNoise(std::int32_t i, std::int32_t j, std::uint32_t seed) {
	// Uses the low 16 bits: 0 gives -1, and 65535 gives 65535 / 32767.5 - 1 = 1.
	return static_cast<float>(hash(i, j, seed) & 0xffffu) / 32767.5f - 1.0f;
}

/// Convex hull of points on the x/z plane (monotone chain), at height y.
std::vector<Vec3> hullXZ(std::span<const Vec3> points, float y) {
	std::vector<Vec2> p;
	p.reserve(points.size());
	for (const Vec3& v : points) {
		p.emplace_back(v.x, v.z);
	}
	std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
	const auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
	// The chains along the two sides of the hull are built one after the other in this array;
	// together they can never hold more than twice the number of points. Both callers pass at
	// least one point.
	std::vector<Vec2> hull(p.size() * 2);
	std::size_t k = 0;
	for (std::size_t i = 0; i < p.size(); ++i) {
		// Drops the last corner unless the path turns strictly left there, so duplicates and
		// points in the middle of an edge go too. For the unit square, (0,1) is dropped when (1,0)
		// arrives, and this pass leaves (0,0), (1,0), (1,1).
		while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) {
			--k;
		}
		hull[k++] = p[i];
	}
	// Walks back from the last point to the first for the other side. The limit t keeps this pass
	// from removing corners of the finished first chain. In the unit square it adds (0,1) and then
	// (0,0) again.
	for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
		while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0.0f) {
			--k;
		}
		hull[k++] = p[i - 1];
	}
	std::vector<Vec3> out;
	// The walk ends on the point it began with, so the last entry is left out. Points that all lie
	// on one line give fewer than three corners, which callers must check before drawing.
	for (std::size_t i = 0; i + 1 < k; ++i) {
		out.emplace_back(hull[i].x, y, hull[i].y);
	}
	return out;
}

/// Where `point` casts its shadow on the plane y = `groundY` along `light` (pointing down).
Vec3 castOnGround(Vec3 point, Vec3 light, float groundY) {
	// Number of light vectors from the point down to the plane: 2 metres up with light.y = -0.5
	// gives (0 - 2) / -0.5 = 4. The light must not be level, as its y is the divisor. A point
	// already on the plane gets 0 and stays put.
	const float t = (groundY - point.y) / light.y;
	Vec3 out = point + light * t;
	// Sets the height outright, so every corner of a shadow lies at exactly the same level
	// whatever the rounding of t.
	out.y = groundY + kShadowLift;
	return out;
}

// Spreads the points evenly from axisA toward axisB. The first one is not repeated at the end,
// since a face closes itself.
void fillRing(std::span<Vec3> out, Vec3 centre, Vec3 axisA, Vec3 axisB, float radius) {
	for (std::size_t i = 0; i < out.size(); ++i) {
		const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(out.size());
		out[i] = centre + axisA * (std::cos(a) * radius) + axisB * (std::sin(a) * radius);
	}
}

Vertex2d vertex(Vec2 p, const Colour& c, Vec2 uv = Vec2(0.0f)) {
	return {p.x, p.y, Colour::toByte(c.r), Colour::toByte(c.g), Colour::toByte(c.b), Colour::toByte(c.a), uv.x, uv.y};
}

/// Two triangles over a screen quad given corner by corner (clockwise from top-left).
std::array<Vertex2d, 6> quad(const std::array<Vec2, 4>& p, const Colour& c, const std::array<Vec2, 4>& uv) {
	// Both triangles share the diagonal from corner 0 to corner 2, so the quad has neither gap nor
	// overlap.
	return {vertex(p[0], c, uv[0]), vertex(p[1], c, uv[1]), vertex(p[2], c, uv[2]),
			vertex(p[0], c, uv[0]), vertex(p[2], c, uv[2]), vertex(p[3], c, uv[3])};
}

constexpr std::array<Vec2, 4> kFullUv{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};

/// Rounds a wanted text size to a few steps so that the cache of rendered lines stays small.
int textPixelStep(float pixels) {
	const float clamped = std::clamp(pixels, kMinTextPixels, kMaxTextPixels);
	// Steps of 2 pixels below 32 and of 4 from there on: 21 becomes 22 and 50 becomes 52.
	// drawText3d scales the picture back to the wanted height, so the rounding does not change the
	// size of the text in the world.
	const float step = clamped < 32.0f ? 2.0f : 4.0f;
	return static_cast<int>(std::round(clamped / step) * step);
}

// Figure proportions as shares of the standing height (structure; the height itself is content).
struct FigureShape {
	float legHeight = 0.44f;
	// Full width, like armWidth and headSize; drawFigure halves it because it builds its blocks
	// outward from their middle.
	float legWidth = 0.1f;
	float torsoTop = 0.8f;
	float headSize = 0.2f;
	float hatHeight = 0.05f;
	float armLength = 0.34f;
	float armWidth = 0.075f;
	// Furthest a leg shifts from its rest place: 0.18 metres either way for a height of 1.8 with
	// walkAmount at 1.
	float swing = 0.1f;
	float fallenLift = 0.09f;
	float bannerHeight = 0.22f;
};
constexpr FigureShape kFigure{};

/// Draws an axis-aligned box given in a basis's local space, lit per face and culled when facing away.
void addBlock(WorldBatch& batch, const Basis& basis, Vec3 lo, Vec3 hi, const Colour& colour) {
	std::array<Vec3, 8> corner;
	for (int i = 0; i < 8; ++i) {
		// The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
		// 101) is therefore hi.x, lo.y, hi.z. The face table below relies on this numbering.
		corner[i] = basis.point({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
	}
	struct FaceDef {
		std::array<int, 4> index;
		Vec3 normal;
	};
	// Each row lists its corners counter-clockwise as seen from outside, in step with the normal
	// beside it. Keep both in agreement when changing a row: the normal decides culling and light,
	// the indices decide the outline.
	static constexpr std::array<FaceDef, 6> kFaces{{
		{{0, 4, 6, 2}, {-1, 0, 0}},
		{{1, 3, 7, 5}, {1, 0, 0}},
		{{0, 1, 5, 4}, {0, -1, 0}},
		{{2, 6, 7, 3}, {0, 1, 0}},
		{{0, 2, 3, 1}, {0, 0, -1}},
		{{4, 5, 7, 6}, {0, 0, 1}},
	}};
	for (const FaceDef& face : kFaces) {
		const Vec3 normal = glm::normalize(basis.direction(face.normal));
		const std::array<Vec3, 4> points{corner[face.index[0]], corner[face.index[1]], corner[face.index[2]],
										 corner[face.index[3]]};
		// One corner is enough for the test, because a flat face shows either its front or its
		// back as a whole.
		if (!batch.facesCamera(points[0], normal)) {
			continue;
		}
		batch.addFace(points, batch.shade(colour, normal));
	}
}

/// An upright prism in a basis: `sides` around, radii at bottom and top, `height` along the basis y.
void addPrismIn(WorldBatch& batch, const Basis& basis, Vec3 base, int sides, float bottom, float top, float height,
				const Colour& colour, std::vector<Vec3>* shadowPoints) {
	sides = std::clamp(sides, 3, kMaxPrismSides);
	std::array<Vec3, kMaxPrismSides> low;
	std::array<Vec3, kMaxPrismSides> high;
	for (int i = 0; i < sides; ++i) {
		// The half step turns flat sides toward the axes: four sides put the corners at 45, 135,
		// 225 and 315 degrees, so a four-sided prism stands square to its basis.
		const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
		low[i] = basis.point(base + Vec3(std::cos(a) * bottom, 0.0f, std::sin(a) * bottom));
		high[i] = basis.point(base + Vec3(std::cos(a) * top, height, std::sin(a) * top));
	}
	// Tilts the side normals to suit the taper: radius 1 narrowing to 0 over a height of 1 gives a
	// slope of 1, a normal 45 degrees above level. Equal radii give 0. The height is a divisor and
	// must not be zero.
	const float slope = (bottom - top) / height;
	for (int i = 0; i < sides; ++i) {
		const int j = (i + 1) % sides;
		// Middle of side i. Its corners sit at i + 0.5 and i + 1.5 steps, so the middle falls on
		// step i + 1.
		const float mid = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
		const Vec3 normal = glm::normalize(basis.direction({std::cos(mid), slope, std::sin(mid)}));
		if (!batch.facesCamera(low[i], normal)) {
			continue;
		}
		const Colour lit = batch.shade(colour, normal);
		// With no top radius the upper corners all meet in one point, so a quad would have an edge
		// of no length. The top cap below is skipped for the same reason.
		if (top <= 0.0f) {
			const std::array<Vec3, 3> tri{low[i], low[j], high[i]};
			batch.addFace(tri, lit);
		} else {
			const std::array<Vec3, 4> side{low[i], low[j], high[j], high[i]};
			batch.addFace(side, lit);
		}
	}
	const Vec3 up = glm::normalize(basis.direction({0, 1, 0}));
	if (top > 0.0f && batch.facesCamera(high[0], up)) {
		batch.addFace(std::span(high.data(), static_cast<std::size_t>(sides)), batch.shade(colour, up));
	}
	const Vec3 down = -up;
	if (batch.facesCamera(low[0], down)) {
		batch.addFace(std::span(low.data(), static_cast<std::size_t>(sides)), batch.shade(colour, down));
	}
	// Hands back world positions of both rings, including those of culled sides: a side turned
	// away from the camera still throws a shadow. The caller projects them.
	if (shadowPoints != nullptr) {
		shadowPoints->insert(shadowPoints->end(), low.begin(), low.begin() + sides);
		shadowPoints->insert(shadowPoints->end(), high.begin(), high.begin() + sides);
	}
}

} // namespace

// Returns null when no backend can be made, so callers must check before using the result. Sizes
// below 1 are raised to 1.
std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
	auto backend = createOffscreenBackend(std::max(1, width), std::max(1, height));
	if (!backend) {
		return nullptr;
	}
	return std::make_unique<Renderer>(std::move(backend));
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
	: m_backend(std::move(backend)), m_style(loadRenderStyle()), m_world(std::make_unique<WorldBatch>()) {
	ZG_ASSERT(m_backend != nullptr);
	// A camera needs the real picture size for its projection, and the backend is the one that
	// knows it.
	m_camera.setViewportSize(outputSize().x, outputSize().y);
	// Gives the batch a camera and lighting from the start, so it is set up even before the first
	// beginFrame.
	m_world->begin(m_camera, m_style.lighting);
}

// Defined in this file because destroying the owned pointers needs the full RenderBackend and
// WorldBatch types, which are included above.
Renderer::~Renderer() = default;

void Renderer::setStyle(RenderStyle style) {
	m_style = std::move(style);
}

glm::ivec2 Renderer::outputSize() const {
	return m_backend->outputSize();
}

// World layer.

void Renderer::beginFrame(const Camera& camera) {
	m_camera = camera;
	const glm::ivec2 size = outputSize();
	// Overrides the size the caller's camera carried, so the projection fits the actual output.
	// Only the copy changes.
	m_camera.setViewportSize(size.x, size.y);
	// A clip left from the interface of the frame before would otherwise still be in force for
	// this one.
	m_backend->setClip(std::nullopt);
	m_backend->clear(m_style.lighting.background);
	m_world->begin(m_camera, m_style.lighting);
}

void Renderer::drawGround(const GroundDesc& ground) {
	if (ground.tileSize <= 0.0f) {
		logWarning("Renderer::drawGround: tileSize must be > 0");
		return;
	}
	// Only the tiles the view can see: the ground under the four viewport corners, with a margin.
	Vec2 lo(1e30f);
	// The bounds start inside out, so the first corner sets both and later ones widen them.
	Vec2 hi(-1e30f);
	for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
		const Ray ray = m_camera.viewportPointToRay(corner);
		// A ray toward or above the horizon never meets the ground; the point where fog ends
		// stands in for the hit. Any hit beyond the far plane is pulled back to it, which keeps
		// the tile count bounded for shallow views.
		Vec3 hit = intersectGround(ray, ground.y).value_or(ray.at(m_style.lighting.fogEnd));
		if (glm::length(hit - ray.origin) > m_camera.farClip()) {
			hit = ray.at(m_camera.farClip());
		}
		lo = glm::min(lo, Vec2(hit.x, hit.z));
		hi = glm::max(hi, Vec2(hit.x, hit.z));
	}
	// One tile of margin, then cut to the ground's own limits. If the view misses the ground, lo
	// ends up past hi and the loops below draw nothing.
	lo = glm::max(lo - Vec2(ground.tileSize), ground.min);
	hi = glm::min(hi + Vec2(ground.tileSize), ground.max);
	// Indices count from the ground's corner, not from the view, so pattern and shades stay fixed
	// while the camera moves. With min.x = -10, tiles of 4 and x cut to [-7, 9], the columns run
	// from floor(0.75) = 0 up to, but not including, ceil(4.75) = 5.
	const auto firstI = static_cast<std::int32_t>(std::floor((lo.x - ground.min.x) / ground.tileSize));
	const auto firstJ = static_cast<std::int32_t>(std::floor((lo.y - ground.min.y) / ground.tileSize));
	const auto lastI = static_cast<std::int32_t>(std::ceil((hi.x - ground.min.x) / ground.tileSize));
	const auto lastJ = static_cast<std::int32_t>(std::ceil((hi.y - ground.min.y) / ground.tileSize));
	const Vec3 up(0.0f, 1.0f, 0.0f);
	for (std::int32_t j = std::max(0, firstJ); j < lastJ; ++j) {
		for (std::int32_t i = std::max(0, firstI); i < lastI; ++i) {
			const float x0 = ground.min.x + static_cast<float>(i) * ground.tileSize;
			const float z0 = ground.min.y + static_cast<float>(j) * ground.tileSize;
			// The last row and column are cut where the ground ends when its size is no multiple
			// of the tile size.
			const float x1 = std::min(x0 + ground.tileSize, ground.max.x);
			const float z1 = std::min(z0 + ground.tileSize, ground.max.y);
			const Colour& base = ((i + j) & 1) == 0 ? ground.colourA : ground.colourB;
			// A variation of 0.1 gives each tile a brightness between 0.9 and 1.1 of its base
			// colour.
			const Colour tile = base.scaled(1.0f + ground.variation * signedNoise(i, j, ground.seed));
			const std::array<Vec3, 4> corners{Vec3(x0, ground.y, z0), Vec3(x0, ground.y, z1), Vec3(x1, ground.y, z1),
											  Vec3(x1, ground.y, z0)};
			m_world->addGround(corners, m_world->shade(tile, up));
		}
	}
}

void Renderer::drawGroundDisc(Vec3 centre, float radius, const Colour& colour) {
	if (radius <= 0.0f || !m_world->mayBeVisible(centre, radius)) {
		return;
	}
	std::array<Vec3, 16> ring;
	fillRing(ring, centre + Vec3(0.0f, kShadowLift, 0.0f), Vec3(1, 0, 0), Vec3(0, 0, 1), radius);
	// The colour goes in as given, without shading, because shadows are drawn with this as well.
	m_world->addGround(ring, colour, GroundLayer::Decal);
}

void Renderer::drawBox(const BoxDesc& box) {
	const Vec3 centre = box.base + Vec3(0.0f, box.size.y * 0.5f, 0.0f);
	// Half the diagonal plus the height reaches well past the box itself, which leaves room for a
	// shadow thrown to one side. A 2 metre cube is tested with 1.73 + 2 = 3.73 metres.
	if (!m_world->mayBeVisible(centre, glm::length(box.size) * 0.5f + box.size.y)) {
		return;
	}
	const Basis basis = yawBasis(box.yawDegrees, box.base);
	const Vec3 half(box.size.x * 0.5f, 0.0f, box.size.z * 0.5f);
	addBlock(*m_world, basis, Vec3(-half.x, 0.0f, -half.z), Vec3(half.x, box.size.y, half.z), box.colour);
	if (box.castShadow) {
		std::array<Vec3, 8> points;
		for (int i = 0; i < 8; ++i) {
			const Vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? box.size.y : 0.0f, (i & 4) ? half.z : -half.z);
			// The four lower corners land under themselves and the upper four move along the
			// light, so the hull of all eight is the outline of the whole shadow.
			points[i] = castOnGround(basis.point(local), m_style.lighting.direction, box.base.y);
		}
		const auto hull = hullXZ(points, box.base.y + kShadowLift);
		// A box without width or depth may cast only a line, which makes no face.
		if (hull.size() >= 3) {
			m_world->addGround(hull, m_style.lighting.shadow, GroundLayer::Decal);
		}
	}
}

void Renderer::drawPrism(const PrismDesc& prism) {
	// A negative top radius means straight sides; zero is kept and makes a point.
	const float top = prism.topRadius < 0.0f ? prism.radius : prism.topRadius;
	if (prism.height <= 0.0f || !m_world->mayBeVisible(prism.base, std::max(prism.radius, prism.height) * 1.5f)) {
		return;
	}
	std::vector<Vec3> shadow;
	addPrismIn(*m_world, yawBasis(prism.yawDegrees, prism.base), Vec3(0.0f), prism.sides, prism.radius, top,
			   prism.height, prism.colour, prism.castShadow ? &shadow : nullptr);
	if (!shadow.empty()) {
		for (Vec3& p : shadow) {
			p = castOnGround(p, m_style.lighting.direction, prism.base.y);
		}
		const auto hull = hullXZ(shadow, prism.base.y + kShadowLift);
		// Two rings of up to 16 points each go into the hull. If it comes out with more corners
		// than the batch takes in one face, the prism is drawn without its shadow.
		if (hull.size() >= 3 && hull.size() <= static_cast<std::size_t>(WorldBatch::kMaxCorners)) {
			m_world->addGround(hull, m_style.lighting.shadow, GroundLayer::Decal);
		}
	}
}

// Builds the body from blocks in a local frame with the feet at the origin and z forward. Every
// part is placed in shares of the scaled height, so turning, falling and leaning only change the
// basis and the measures below hold for every pose.
void Renderer::drawFigure(const FigureDesc& figure) {
	const FigureStyle& s = figure.style;
	const float h = s.height * figure.scale;
	if (h <= 0.0f || !m_world->mayBeVisible(figure.position + Vec3(0.0f, h * 0.5f, 0.0f), h)) {
		return;
	}
	Basis basis = yawBasis(figure.yawDegrees, figure.position);
	if (figure.fallen) {
		// Tipped over backwards: local up runs along the ground behind the feet, local forward points up.
		const Vec3 forward = basis.z;
		basis.z = basis.y;
		basis.y = -forward;
		basis.origin += Vec3(0.0f, kFigure.fallenLift * h, 0.0f);
	}
	const float r = s.bodyRadius * figure.scale;
	const float swing = std::sin(figure.walkPhase) * figure.walkAmount * kFigure.swing * h;
	const float legTop = kFigure.legHeight * h;
	const float legW = kFigure.legWidth * h * 0.5f;
	const float hipX = r * 0.45f;

	// A fallen body lies behind its feet, so its shadow moves to the middle of the body. The
	// height is then set back to that of the feet, because the basis has been lifted.
	Vec3 shadowCentre = figure.fallen ? basis.point({0.0f, h * 0.5f, 0.0f}) : figure.position;
	shadowCentre.y = figure.position.y;
	drawGroundDisc(shadowCentre, r * (figure.fallen ? 2.2f : 1.5f), m_style.lighting.shadow);

	// Legs swing against each other.
	for (const float side : {-1.0f, 1.0f}) {
		const float z = swing * side;
		addBlock(*m_world, basis, Vec3(side * hipX - legW, 0.0f, z - legW), Vec3(side * hipX + legW, legTop, z + legW),
				 s.legs);
	}
	// The upper body bends forward from the hips by the style's lean.
	const Basis upper = leanedBasis(basis, legTop, s.lean);
	// Torso: a slightly tapered hexagonal prism, wider at the shoulders.
	const float torsoTop = kFigure.torsoTop * h;
	// Begins slightly below the top of the legs so that the two overlap and no gap opens at the
	// hips when the body leans. The height makes up for it: at 1.8 metres the torso runs from
	// 0.744 to 1.44.
	addPrismIn(*m_world, upper, Vec3(0.0f, legTop * 0.94f, 0.0f), 6, r * 0.8f, r, torsoTop - legTop * 0.94f, s.body,
			   nullptr);
	// Head, hat and a dark visor strip that shows which way the figure faces.
	const float head = kFigure.headSize * h * 0.5f;
	const float headBase = torsoTop + h * 0.01f;
	addBlock(*m_world, upper, Vec3(-head, headBase, -head), Vec3(head, headBase + head * 2.0f, head), s.head);
	// Starts below the top of the head, so the hat sits over it: at 1.8 metres the head ends at
	// 1.818 and the hat spans 1.764 to 1.854.
	const float hatBase = headBase + head * 1.7f;
	addBlock(*m_world, upper, Vec3(-head * 1.1f, hatBase, -head * 1.1f),
			 Vec3(head * 1.1f, hatBase + kFigure.hatHeight * h, head * 1.05f), s.hat);
	addBlock(*m_world, upper, Vec3(-head * 0.7f, headBase + head * 1.05f, head),
			 Vec3(head * 0.7f, headBase + head * 1.35f, head * 1.12f), s.legs.scaled(0.5f));

	// Arms: hanging and swinging, held up, reaching forward (zombies), or holding the gun.
	const float shoulderY = torsoTop - kFigure.armWidth * h * 0.5f;
	const float armW = kFigure.armWidth * h * 0.5f;
	const float armLen = kFigure.armLength * h;
	const float shoulderX = r + armW * 0.6f;
	for (const float side : {-1.0f, 1.0f}) {
		const float x = side * shoulderX;
		const bool holdsGun = s.hasGun;
		// Raised arms win over the other poses, even for a figure with a gun; hanging arms are
		// what remains when no other pose applies.
		if (s.armsRaised) {
			const float sway = swing * side * 0.2f;
			addBlock(*m_world, upper, Vec3(x - armW, shoulderY - armW, -armW + sway),
					 Vec3(x + armW, shoulderY + armLen, armW + sway), s.arms);
		} else if (s.armsForward || holdsGun) {
			const float reach = holdsGun ? armLen * 0.85f : armLen;
			// Only the left arm moves inward, toward the gun before the right shoulder. The factor
			// -side below turns the shift to +x for that arm.
			const float inward = holdsGun && side < 0.0f ? shoulderX * 0.45f : 0.0f;
			const float sway = s.armsForward ? swing * side * 0.3f : 0.0f;
			addBlock(*m_world, upper, Vec3(x - armW + inward * -side, shoulderY - armW * 2.0f, armW * 0.5f + sway),
					 Vec3(x + armW + inward * -side, shoulderY, reach + sway), s.arms);
		} else {
			// The sign is opposite to that of the leg on the same side, so each arm goes forward
			// with the other leg.
			const float z = -swing * side;
			addBlock(*m_world, upper, Vec3(x - armW, shoulderY - armLen, z - armW), Vec3(x + armW, shoulderY, z + armW),
					 s.arms);
		}
	}
	if (s.armsRaised && s.banner) {
		// A board over the head, held at its lower edge by both hands.
		const float top = shoulderY + armLen;
		addBlock(*m_world, upper, Vec3(-shoulderX - armW * 2.0f, top - armW, -armW * 0.5f),
				 Vec3(shoulderX + armW * 2.0f, top + kFigure.bannerHeight * h, armW * 0.5f), *s.banner);
	}
	if (s.hasGun) {
		const float gunW = armW * 0.8f * s.gunWidth;
		const float gunY = shoulderY - armW * 1.2f;
		// One gun held before the right shoulder, or one in each hand.
		for (const float gunX : {shoulderX * 0.55f, -shoulderX * 0.9f}) {
			addBlock(*m_world, upper, Vec3(gunX - gunW, gunY - gunW * 1.6f, armLen * 0.35f),
					 Vec3(gunX + gunW, gunY + gunW, armLen * 0.35f + s.gunLength * figure.scale), s.gun);
			// The right-hand gun comes first in the list, so leaving here keeps that one.
			if (!s.dualGuns) {
				break;
			}
		}
	}
}

void Renderer::drawBar(const BarDesc& bar) {
	const BarStyle& style = m_style.bar;
	const float width = bar.width > 0.0f ? bar.width : style.width;
	const float height = bar.height > 0.0f ? bar.height : style.height;
	// A fraction from a division by zero is not finite and shows as an empty bar; clamp alone
	// would let NaN through to the corners.
	const float fraction = std::isfinite(bar.fraction) ? std::clamp(bar.fraction, 0.0f, 1.0f) : 0.0f;
	if (!m_world->mayBeVisible(bar.position, width)) {
		return;
	}
	const Vec3 right = m_camera.right();
	const Vec3 up = m_camera.up();
	// Offsets are measured along the camera's right and up axes, so the bar always lies flat to
	// the view.
	const auto rect = [&](float x0, float x1, float y0, float y1) {
		return std::array<Vec3, 4>{bar.position + right * x0 + up * y1, bar.position + right * x1 + up * y1,
								   bar.position + right * x1 + up * y0, bar.position + right * x0 + up * y0};
	};
	const float hw = width * 0.5f;
	const float hh = height * 0.5f;
	m_world->addFace(rect(-hw, hw, -hh, hh), bar.back.value_or(style.back), kOverlayBias);
	if (fraction > 0.0f) {
		// The border takes at most a quarter of the height from each edge, so at least half of a
		// thin bar is left for the fill.
		const float b = std::min(style.border, hh * 0.5f);
		const float left = -hw + b;
		const float full = width - 2.0f * b;
		const Colour fill = bar.fill.value_or(style.fill);
		// Grows from the left inside the border: width 1, border 0.02 and half full runs from
		// -0.48 to 0. The small extra bias puts the fill before the back and the bevel before the
		// fill.
		m_world->addFace(rect(left, left + full * fraction, -hh + b, hh - b), fill, kOverlayBias + kLayerBias);
		// A lighter upper half gives the fill a little bevel.
		m_world->addFace(rect(left, left + full * fraction, 0.0f, hh - b), fill.scaled(1.2f),
						 kOverlayBias + 2.0f * kLayerBias);
	}
}

void Renderer::drawBeam(const BeamDesc& beam) {
	const BeamStyle& s = beam.style;
	const Vec3 span = beam.to - beam.from;
	const float length = glm::length(span);
	const float alpha = std::clamp(beam.alpha, 0.0f, 1.0f);
	// Without an end alpha of its own the beam has the same alpha all along.
	const float endAlpha = std::clamp(beam.endAlpha.value_or(beam.alpha), 0.0f, 1.0f);
	if (length < 1e-4f || (alpha <= 0.0f && endAlpha <= 0.0f)) {
		return;
	}
	std::vector<Vec3> points{beam.from};
	// Number of bends between the ends: 3 metres at 2 per metre gives 6, at every seventh of the
	// way. The ends get no offset, so the beam still meets what it joins.
	const int inner = s.jaggedPerMetre > 0.0f ? static_cast<int>(std::ceil(length * s.jaggedPerMetre)) : 0;
	if (inner > 0) {
		// Zig-zag across the beam, sideways and up, so lightning looks jagged from any view.
		const Vec3 dir = span / length;
		Vec3 side = glm::cross(dir, Vec3(0.0f, 1.0f, 0.0f));
		// A vertical beam has no sideways direction by the cross product, as it is parallel to the
		// up vector; normalising that would divide by zero, so the x axis is used.
		side = glm::length(side) < 1e-4f ? Vec3(1.0f, 0.0f, 0.0f) : glm::normalize(side);
		const Vec3 lift = glm::cross(side, dir);
		for (int i = 1; i <= inner; ++i) {
			const float t = static_cast<float>(i) / static_cast<float>(inner + 1);
			const auto k = static_cast<std::int32_t>(i);
			// The second argument separates sideways from upward noise, so the two do not move
			// together. A new seed gives a new zig-zag, which is how BeamRenderer flickers.
			const float a = signedNoise(k, 1, beam.seed) * s.jaggedAmplitude;
			const float b = signedNoise(k, 2, beam.seed) * s.jaggedAmplitude * 0.5f;
			points.push_back(beam.from + span * t + side * a + lift * b);
		}
	}
	points.push_back(beam.to);
	// The ribbon's tail is `from`, its head `to`.
	addRibbon(points, s.width * s.glowScale, s.glow.withAlpha(s.glow.a * endAlpha), s.glow.withAlpha(s.glow.a * alpha),
			  0.0f);
	addRibbon(points, s.width, s.core.withAlpha(s.core.a * endAlpha), s.core.withAlpha(s.core.a * alpha), kLayerBias);
}

void Renderer::drawProjectile(const ProjectileDesc& projectile) {
	const ProjectileStyle& s = projectile.style;
	const float length = glm::length(projectile.direction);
	if (length < 1e-6f) {
		return;
	}
	const Vec3 dir = projectile.direction / length;
	// The position is the tip and the streak lies behind it, tail first as addRibbon expects.
	const std::array<Vec3, 2> points{projectile.position - dir * s.length, projectile.position};
	addRibbon(points, s.width * s.glowScale, s.glow.withAlpha(0.0f), s.glow, 0.0f);
	addRibbon(points, s.width, s.core.withAlpha(s.core.a * 0.2f), s.core, kLayerBias);
}

void Renderer::drawTrail(const TrailDesc& trail) {
	if (trail.points.size() < 2) {
		return;
	}
	// Points must come oldest first, because addRibbon treats the last one as the head.
	// TrailRenderer keeps them in that order.
	addRibbon(trail.points, trail.width, trail.head, trail.tail, 0.0f);
}

void Renderer::drawParticle(const ParticleDesc& particle) {
	if (particle.size <= 0.0f || particle.colour.a <= 0.0f) {
		return;
	}
	const float half = particle.size * 0.5f;
	switch (particle.shape) {
		case ParticleShape::Square:
			// Four corners counted from angle 0 would stand on a point, so an eighth of a turn
			// lays the square flat. The half size reaches to the corners: size 0.2 gives edges of
			// about 0.14.
			addBillboard(particle.position, Vec2(half), particle.rotation + kPi * 0.25f, particle.colour, 4, 0.0f);
			break;
		case ParticleShape::Diamond:
			addBillboard(particle.position, Vec2(half * 0.6f, half), particle.rotation, particle.colour, 4, 0.0f);
			break;
		case ParticleShape::Puff:
			addBillboard(particle.position, Vec2(half), particle.rotation, particle.colour, 8, 0.0f);
			break;
		case ParticleShape::Streak: {
			const float speed = glm::length(particle.velocity);
			const Vec3 dir = speed > 1e-4f ? particle.velocity / speed : Vec3(0.0f, 1.0f, 0.0f);
			// As long as the way covered in 0.04 seconds, but at least the particle's size: 10
			// metres per second gives 0.4 metres. A particle at rest has no direction, so it
			// points up.
			const float length = std::max(particle.size, speed * 0.04f);
			const std::array<Vec3, 2> points{particle.position - dir * length, particle.position};
			addRibbon(points, particle.size * 0.35f, particle.colour.withAlpha(0.0f), particle.colour, 0.0f);
			break;
		}
	}
}

void Renderer::drawText3d(const Text3dDesc& text) {
	const WorldTextStyle& s = m_style.worldText;
	const float alpha = std::clamp(text.alpha, 0.0f, 1.0f);
	const float depth = m_world->toCamera(text.position).z;
	// Text at or behind the near plane is turned away here, before its depth is used to work out
	// the pixels per metre.
	if (text.text.empty() || alpha <= 0.0f || depth <= m_camera.nearClip() ||
		!m_world->mayBeVisible(text.position, 2.0f)) {
		return;
	}
	const float height = text.height > 0.0f ? text.height : s.height;
	const float wantPixels = height * m_world->pixelsPerMetre(depth);
	const int pixels = textPixelStep(wantPixels);
	// At least one pixel, so small text keeps its outline.
	const int outline = std::max(1, static_cast<int>(std::round(static_cast<float>(pixels) * s.outlineFraction)));
	const std::string font = text.font.empty() ? m_style.boldFontPath : std::string(text.font);
	// A rendered line is taller than the letters; scale so that its pixel height maps to world metres.
	const float metresPerPixel = wantPixels / static_cast<float>(pixels) / m_world->pixelsPerMetre(depth);
	const Vec3 right = m_camera.right();
	const Vec3 up = m_camera.up();
	const auto addImage = [&](const TextImage& image, const Colour& colour, float bias) {
		const float hw = static_cast<float>(image.width) * 0.5f * metresPerPixel;
		const float hh = static_cast<float>(image.height) * 0.5f * metresPerPixel;
		const std::array<Vec3, 4> corners{text.position - right * hw + up * hh, text.position + right * hw + up * hh,
										  text.position + right * hw - up * hh, text.position - right * hw - up * hh};
		const std::array<Colour, 4> colours{colour, colour, colour, colour};
		m_world->addFace(corners, colours, bias, image.texture, kFullUv);
	};
	// The outlined picture goes behind and the plain letters in front, both centred on the same
	// point. Either one is simply left out if the backend returns no picture.
	if (const auto image = m_backend->renderText(font, pixels, outline, text.text)) {
		addImage(*image, s.outline.withAlpha(s.outline.a * alpha), kOverlayBias);
	}
	if (const auto image = m_backend->renderText(font, pixels, 0, text.text)) {
		const Colour colour = text.colour.value_or(s.colour);
		addImage(*image, colour.withAlpha(colour.a * alpha), kOverlayBias + kLayerBias);
	}
}

void Renderer::endWorld() {
	m_world->flush(*m_backend);
}

// Points run from the tail to the head. Callers pass at least two; with fewer, no segment is
// drawn.
void Renderer::addRibbon(std::span<const Vec3> points, float width, const Colour& head, const Colour& tail,
						 float depthBias) {
	// Both edges of the ribbon at each point, turned to face the camera.
	const std::size_t n = points.size();
	const Vec3 eye = m_camera.position();
	std::vector<Vec3> side(n);
	for (std::size_t i = 0; i < n; ++i) {
		// The direction at a point comes from its two neighbours, or from the one it has at either
		// end, so the ribbon bends evenly at corners.
		const Vec3 along = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
		Vec3 s = glm::cross(along, points[i] - eye);
		const float len = glm::length(s);
		// Seen end-on, the line runs along the view and the cross product vanishes; any sideways
		// axis will do then.
		side[i] = len < 1e-6f ? m_camera.right() : s / len;
	}
	for (std::size_t i = 0; i + 1 < n; ++i) {
		// Progress goes by point number, not by distance, so unevenly spaced points stretch the
		// fade and the taper.
		const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
		const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
		// Tail (first point) to head (last point): the ribbon narrows toward the tail.
		const float w0 = width * (0.35f + 0.65f * t0) * 0.5f;
		// From 35 % of the width at the tail to all of it at the head: a width of 0.2 goes from
		// 0.07 to 0.2. Neighbouring segments share both width and side at their common point, so
		// they join without a gap.
		const float w1 = width * (0.35f + 0.65f * t1) * 0.5f;
		const Colour c0 = tail.lerp(head, t0);
		const Colour c1 = tail.lerp(head, t1);
		const std::array<Vec3, 4> corners{points[i] - side[i] * w0, points[i] + side[i] * w0,
										  points[i + 1] + side[i + 1] * w1, points[i + 1] - side[i + 1] * w1};
		const std::array<Colour, 4> colours{c0, c0, c1, c1};
		m_world->addFace(corners, colours, depthBias, 0, {});
	}
}

void Renderer::addBillboard(Vec3 centre, Vec2 halfSize, float rotation, const Colour& colour, int sides,
							float depthBias) {
	if (!m_world->mayBeVisible(centre, std::max(halfSize.x, halfSize.y))) {
		return;
	}
	const Vec3 right = m_camera.right();
	const Vec3 up = m_camera.up();
	std::array<Vec3, 8> corners;
	// The upper limit is the size of the corner array above; three is the least that makes a face.
	const auto count = static_cast<std::size_t>(std::clamp(sides, 3, 8));
	for (std::size_t i = 0; i < count; ++i) {
		const float a = rotation + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
		corners[i] = centre + right * (std::cos(a) * halfSize.x) + up * (std::sin(a) * halfSize.y);
	}
	m_world->addFace(std::span(corners.data(), count), colour, depthBias);
}

// Interface layer.

void Renderer::drawRect(const RectF& rect, const Colour& colour) {
	if (rect.w <= 0.0f || rect.h <= 0.0f || colour.a <= 0.0f) {
		return;
	}
	const auto vertices = quad({Vec2(rect.x, rect.y), Vec2(rect.x + rect.w, rect.y),
								Vec2(rect.x + rect.w, rect.y + rect.h), Vec2(rect.x, rect.y + rect.h)},
							   colour, kFullUv);
	m_backend->drawTriangles(vertices, 0);
}

void Renderer::drawTexture(TextureId texture, std::optional<RectF> source, const RectF& target, const Colour& tint,
						   float rotationDegrees) {
	if (!texture.valid() || texture.value > m_textures.size()) {
		return;
	}
	// Ids count from 1, so the handle sits one place lower.
	const int handle = m_textures[texture.value - 1];
	const Vec2 size = textureSize(texture);
	if (handle == 0 || size.x <= 0.0f || size.y <= 0.0f) {
		return;
	}
	const RectF src = source.value_or(RectF{0.0f, 0.0f, size.x, size.y});
	// Source pixels become shares of the picture: x = 32 and w = 64 in a texture 128 wide give
	// 0.25 to 0.75.
	const Vec2 uv0(src.x / size.x, src.y / size.y);
	const Vec2 uv1((src.x + src.w) / size.x, (src.y + src.h) / size.y);
	const Vec2 centre(target.x + target.w * 0.5f, target.y + target.h * 0.5f);
	const float a = rotationDegrees * kDegToRad;
	// Turns about the middle of the target. As y grows downward on the screen, positive degrees
	// turn clockwise.
	const Vec2 ax(std::cos(a), std::sin(a));
	const Vec2 ay(-std::sin(a), std::cos(a));
	const auto corner = [&](float sx, float sy) {
		return centre + ax * (sx * target.w * 0.5f) + ay * (sy * target.h * 0.5f);
	};
	const auto vertices = quad({corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)}, tint,
							   {uv0, Vec2(uv1.x, uv0.y), uv1, Vec2(uv0.x, uv1.y)});
	m_backend->drawTriangles(vertices, handle);
}

void Renderer::drawTextImage(std::string_view text, Vec2 topLeft, const TextStyle& style) {
	// Must round and clamp the size just as measureText does, or aligned text would be placed by
	// the measure of another size.
	const int pixels = static_cast<int>(std::round(std::clamp(style.sizePixels, 1.0f, 512.0f)));
	const std::string& font = fontPath(style.font);
	const auto put = [&](const TextImage& image, Vec2 at, const Colour& colour) {
		const auto w = static_cast<float>(image.width);
		const auto h = static_cast<float>(image.height);
		const auto vertices = quad({at, at + Vec2(w, 0.0f), at + Vec2(w, h), at + Vec2(0.0f, h)}, colour, kFullUv);
		m_backend->drawTriangles(vertices, image.texture);
	};
	if (style.outlinePixels > 0.0f) {
		const int outline = static_cast<int>(std::round(style.outlinePixels));
		if (const auto image = m_backend->renderText(font, pixels, outline, text)) {
			// Moved up and left by the outline's thickness, so that its letters fall exactly under
			// the plain ones drawn next.
			put(*image, topLeft - Vec2(static_cast<float>(outline)), style.outlineColour);
		}
	}
	if (const auto image = m_backend->renderText(font, pixels, 0, text)) {
		put(*image, topLeft, style.colour);
	}
}

void Renderer::drawText(std::string_view text, Vec2 position, const TextStyle& style, TextAlign align) {
	if (text.empty() || style.colour.a <= 0.0f) {
		return;
	}
	// Measured without the outline, so switching an outline on does not shift the text.
	const Vec2 size = measureText(text, style);
	Vec2 topLeft = position;
	switch (align) {
		case TextAlign::TopLeft:
			break;
		case TextAlign::TopCentre:
			topLeft.x -= size.x * 0.5f;
			break;
		case TextAlign::Centre:
			topLeft -= size * 0.5f;
			break;
		case TextAlign::TopRight:
			topLeft.x -= size.x;
			break;
	}
	drawTextImage(text, topLeft, style);
}

Vec2 Renderer::measureText(std::string_view text, const TextStyle& style) {
	const int pixels = static_cast<int>(std::round(std::clamp(style.sizePixels, 1.0f, 512.0f)));
	const glm::ivec2 size = m_backend->measureText(fontPath(style.font), pixels, text);
	return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

void Renderer::setClip(std::optional<RectF> clip) {
	if (!clip) {
		m_backend->setClip(std::nullopt);
		return;
	}
	m_backend->setClip(glm::ivec4(static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
								  static_cast<int>(std::ceil(clip->w)), static_cast<int>(std::ceil(clip->h))));
}

// Resources.

TextureId Renderer::loadTexture(const std::filesystem::path& path) {
	// Normalising makes spellings such as a/./b and a/b share one texture.
	const std::string key = path.lexically_normal().string();
	if (const auto it = m_textureByPath.find(key); it != m_textureByPath.end()) {
		return it->second;
	}
	const int handle = m_backend->loadTexture(path);
	TextureId id{};
	if (handle != 0) {
		m_textures.push_back(handle);
		// The size after adding is the index plus one, so an id of 0 is left to mean a failed
		// load.
		id.value = static_cast<std::uint32_t>(m_textures.size());
	}
	// Failures are cached too, so a missing picture is reported once, not every frame.
	m_textureByPath.emplace(key, id);
	return id;
}

Vec2 Renderer::textureSize(TextureId texture) const {
	if (!texture.valid() || texture.value > m_textures.size()) {
		return Vec2(0.0f);
	}
	const glm::ivec2 size = m_backend->textureSize(m_textures[texture.value - 1]);
	return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

FontId Renderer::loadFont(const std::filesystem::path& path) {
	const std::string key = path.lexically_normal().string();
	// Compares normalised paths, so loading the same font again returns the id it already has.
	for (std::size_t i = 0; i < m_fonts.size(); ++i) {
		if (m_fonts[i] == key) {
			return FontId{static_cast<std::uint32_t>(i + 1)};
		}
	}
	std::error_code ec;
	// With an error code a path that cannot be read counts as missing instead of throwing. Unlike
	// textures, failures are not remembered: each further call looks again and logs again.
	if (!std::filesystem::is_regular_file(path, ec)) {
		logError("cannot find font " + key + "; the default font is used");
		return FontId{};
	}
	m_fonts.push_back(key);
	return FontId{static_cast<std::uint32_t>(m_fonts.size())};
}

// Id 0 and unknown ids fall back to the style's font. The reference points into the renderer's own
// data, so use it before the next loadFont or setStyle.
const std::string& Renderer::fontPath(FontId font) const {
	if (font.value == 0 || font.value > m_fonts.size()) {
		return m_style.fontPath;
	}
	return m_fonts[font.value - 1];
}

// Output.

void Renderer::present() {
	m_backend->present();
}

bool Renderer::saveScreenshot(const std::filesystem::path& path) {
	return m_backend->saveScreenshot(path);
}

Colour Renderer::readPixel(int x, int y) {
	return m_backend->readPixel(x, y);
}

} // namespace platform
