/*
 * Turns the convex world polygons of one frame into screen triangles and hands them to the backend
 * in painter's order. begin caches the camera's axes, clip distances and focal lengths, which all
 * later calls depend on, so it must run first. addFace and addGround move corners to camera space,
 * and project clips, fogs and triangulates them into shared vertex lists. Faces also record a
 * vertex range and a sort depth, which flush uses to draw them far to near above the ground
 * layers.
 */
#include "platform/render/world_batch.h"

#include "platform/base/assert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace platform {

namespace {

Vertex2d makeVertex(float x, float y, const Colour& c, Vec2 uv) {
	return {x, y, Colour::toByte(c.r), Colour::toByte(c.g), Colour::toByte(c.b), Colour::toByte(c.a), uv.x, uv.y};
}

} // namespace

void WorldBatch::begin(const Camera& camera, const LightingStyle& lighting) {
	m_camera = &camera;
	m_lighting = lighting;
	// Negated so that the dot product with a surface normal is positive when the surface faces the
	// light.
	m_toLight = -glm::normalize(lighting.direction);
	m_right = camera.right();
	m_up = camera.up();
	m_forward = camera.forward();
	m_eye = camera.position();
	m_near = camera.nearClip();
	m_far = camera.farClip();
	m_width = static_cast<float>(camera.viewportWidth());
	m_height = static_cast<float>(camera.viewportHeight());
	// Focal lengths are in pixels per unit of x/z or y/z. For 540x960, a 90 degree field of view
	// and aspect 0.5625, both are 480, so a point 1 m to the right at depth 10 lands 48 pixels
	// from the centre.
	const float tanHalf = std::tan(camera.fieldOfView() * 0.5f * kDegToRad);
	m_focalY = 0.5f * m_height / tanHalf;
	m_focalX = 0.5f * m_width / (tanHalf * camera.aspect());
	m_faces.clear();
	m_faceVertices.clear();
	m_groundVertices.clear();
	m_decalVertices.clear();
}

// The result's x is to the right, y is up and z is the depth along the view direction, not the
// straight distance to the eye.
Vec3 WorldBatch::toCamera(Vec3 world) const {
	const Vec3 d = world - m_eye;
	return {glm::dot(d, m_right), glm::dot(d, m_up), glm::dot(d, m_forward)};
}

// With the default lighting the factor runs from 0.5 for surfaces turned away to 1.05 for those
// squarely facing the light.
Colour WorldBatch::shade(const Colour& colour, Vec3 normal) const {
	const float light = m_lighting.ambient + m_lighting.diffuse * std::max(0.0f, glm::dot(normal, m_toLight));
	return colour.scaled(light);
}

// Fading begins at depth fogStart and is complete at fogEnd: with 30 and 90, depth 60 gives an
// even mix. An end at or before the start turns fog off. Alpha is restored afterwards so that
// see-through faces stay as see-through as they were.
Colour WorldBatch::fogged(const Colour& colour, float depth) const {
	const float span = m_lighting.fogEnd - m_lighting.fogStart;
	if (span <= 0.0f || depth <= m_lighting.fogStart) {
		return colour;
	}
	const float t = std::min(1.0f, (depth - m_lighting.fogStart) / span);
	Colour out = colour.lerp(m_lighting.background, t);
	out.a = colour.a;
	return out;
}

// Uses the line from the point to the eye rather than the view direction, as perspective requires.
// An edge-on face counts as turned away.
bool WorldBatch::facesCamera(Vec3 point, Vec3 normal) const {
	return glm::dot(normal, m_eye - point) > 0.0f;
}

bool WorldBatch::mayBeVisible(Vec3 centre, float radius) const {
	const Vec3 c = toCamera(centre);
	if (c.z + radius < m_near || c.z - radius > m_far) {
		return false;
	}
	// Compare against the view's side planes with some slack for the sphere's size.
	const float depth = std::max(c.z, m_near);
	const float halfWidth = 0.5f * m_width / m_focalX * depth;
	const float halfHeight = 0.5f * m_height / m_focalY * depth;
	// A sphere touching a slanted side plane reaches past it sideways by more than its radius,
	// hence the factor 1.5. At depth 10 with a half width of 5.6, a radius of 1 passes up to x =
	// 7.1.
	const float slack = radius * 1.5f;
	return std::fabs(c.x) <= halfWidth + slack && std::fabs(c.y) <= halfHeight + slack;
}

bool WorldBatch::project(std::span<const ClipVertex> polygon, float fogDepth, std::vector<Vertex2d>& out) const {
	// Sutherland-Hodgman against the near plane: at most one extra corner.
	std::array<ClipVertex, kMaxCorners + 1> clipped;
	std::size_t count = 0;
	for (std::size_t i = 0; i < polygon.size(); ++i) {
		const ClipVertex& a = polygon[i];
		const ClipVertex& b = polygon[(i + 1) % polygon.size()];
		const bool aIn = a.position.z >= m_near;
		const bool bIn = b.position.z >= m_near;
		if (aIn) {
			clipped[count++] = a;
		}
		if (aIn != bIn) {
			// Only edges that cross the plane get here, so the divisor isn't zero. With m_near 0.3
			// and depths 0.1 and 0.5, t is 0.5; colour and uv are cut at the same share.
			const float t = (m_near - a.position.z) / (b.position.z - a.position.z);
			clipped[count++] = {a.position + (b.position - a.position) * t, a.colour.lerp(b.colour, t),
								a.uv + (b.uv - a.uv) * t};
		}
	}
	if (count < 3) {
		return false;
	}
	std::array<Vec2, kMaxCorners + 1> screen;
	bool left = true;
	bool right = true;
	bool above = true;
	bool below = true;
	for (std::size_t i = 0; i < count; ++i) {
		const Vec3& p = clipped[i].position;
		// Clipping has to come first, since a corner behind the eye would be mirrored by this
		// division. Screen y grows downward, hence the minus.
		screen[i] = Vec2(0.5f * m_width + m_focalX * p.x / p.z, 0.5f * m_height - m_focalY * p.y / p.z);
		left = left && screen[i].x < 0.0f;
		right = right && screen[i].x > m_width;
		above = above && screen[i].y < 0.0f;
		below = below && screen[i].y > m_height;
	}
	// Rejects only when all corners lie beyond the same edge. A large polygon with corners off
	// opposite sides may still cover the screen and is kept.
	if (left || right || above || below) {
		return false;
	}
	// A fan around corner 0, valid because the polygon is convex: 4 corners give 2 triangles, or 6
	// vertices. One fog depth serves the whole polygon.
	for (std::size_t i = 1; i + 1 < count; ++i) {
		for (const std::size_t k : {std::size_t{0}, i, i + 1}) {
			out.push_back(makeVertex(screen[k].x, screen[k].y, fogged(clipped[k].colour, fogDepth), clipped[k].uv));
		}
	}
	return true;
}

void WorldBatch::addFace(std::span<const Vec3> corners, std::span<const Colour> colours, float depthBias, int texture,
						 std::span<const Vec2> uvs) {
	ZG_ASSERT(corners.size() >= 3 && corners.size() <= static_cast<std::size_t>(kMaxCorners));
	ZG_ASSERT(colours.size() == corners.size());
	std::array<ClipVertex, kMaxCorners> polygon;
	float depthSum = 0.0f;
	float farthest = -1e30f;
	for (std::size_t i = 0; i < corners.size(); ++i) {
		polygon[i].position = toCamera(corners[i]);
		polygon[i].colour = colours[i];
		polygon[i].uv = i < uvs.size() ? uvs[i] : Vec2(0.0f);
		depthSum += polygon[i].position.z;
		farthest = std::max(farthest, polygon[i].position.z);
	}
	if (farthest < m_near) {
		return;
	}
	// Averages the corners before clipping, so cutting at the near plane doesn't shift the face in
	// the sort.
	const float depth = depthSum / static_cast<float>(corners.size());
	// Taken before project appends. A false result has appended nothing, so no stray vertices are
	// left behind.
	const auto first = static_cast<std::uint32_t>(m_faceVertices.size());
	if (!project(std::span(polygon.data(), corners.size()), depth, m_faceVertices)) {
		return;
	}
	// The bias changes only the sort key, not fog or position: depth 10 with bias -0.5 draws after
	// a face at 9.8.
	m_faces.push_back({depth + depthBias, first, static_cast<std::uint32_t>(m_faceVertices.size()) - first, texture});
}

void WorldBatch::addFace(std::span<const Vec3> corners, const Colour& colour, float depthBias) {
	std::array<Colour, kMaxCorners> colours;
	std::fill_n(colours.begin(), corners.size(), colour);
	addFace(corners, std::span(colours.data(), corners.size()), depthBias, 0, {});
}

void WorldBatch::addGround(std::span<const Vec3> corners, const Colour& colour, GroundLayer layer) {
	ZG_ASSERT(corners.size() >= 3 && corners.size() <= static_cast<std::size_t>(kMaxCorners));
	std::array<ClipVertex, kMaxCorners> polygon;
	float depthSum = 0.0f;
	for (std::size_t i = 0; i < corners.size(); ++i) {
		polygon[i].position = toCamera(corners[i]);
		polygon[i].colour = colour;
		depthSum += polygon[i].position.z;
	}
	// The result can be ignored because ground polygons keep no record besides their vertices,
	// which are drawn in the order added.
	project(std::span(polygon.data(), corners.size()), depthSum / static_cast<float>(corners.size()),
			layer == GroundLayer::Ground ? m_groundVertices : m_decalVertices);
}

void WorldBatch::flush(RenderBackend& backend) {
	for (const auto* layer : {&m_groundVertices, &m_decalVertices}) {
		if (!layer->empty()) {
			backend.drawTriangles(*layer, 0);
		}
	}
	// Sorting indices leaves faces and vertices in place. Depths 5, 9, 5 give the order 1, 0, 2.
	m_order.resize(m_faces.size());
	std::iota(m_order.begin(), m_order.end(), 0u);
	// Far to near; equal depths keep the order they were added in.
	std::stable_sort(m_order.begin(), m_order.end(),
					 [this](std::uint32_t a, std::uint32_t b) { return m_faces[a].depth > m_faces[b].depth; });
	m_batch.clear();
	int batchTexture = 0;
	for (const std::uint32_t index : m_order) {
		const Face& face = m_faces[index];
		// Only neighbours in the sorted order share a draw call, since merging others would break
		// far to near. Textures 0, 0, 3, 0 take three calls.
		if (face.texture != batchTexture && !m_batch.empty()) {
			backend.drawTriangles(m_batch, batchTexture);
			m_batch.clear();
		}
		batchTexture = face.texture;
		m_batch.insert(m_batch.end(), m_faceVertices.begin() + face.first,
					   m_faceVertices.begin() + face.first + face.count);
	}
	if (!m_batch.empty()) {
		backend.drawTriangles(m_batch, batchTexture);
	}
	m_faces.clear();
	m_faceVertices.clear();
	m_groundVertices.clear();
	m_decalVertices.clear();
}

} // namespace platform
