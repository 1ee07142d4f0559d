#pragma once

// Private to the engine: collects world faces of one frame, projected and clipped, and draws them
// far to near (the painter's order) after an unsorted ground layer.

#include "platform/base/colour.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_style.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class WorldBatch {
public:
	/// Most corners one face may have (prism caps included).
	static constexpr int kMaxCorners = 32;

	/// Starts a frame; `camera` must already have the output's viewport size and stay alive until flush.
	void begin(const Camera& camera, const LightingStyle& lighting);

	// Faces.
	/// A convex face with one colour per corner, textured when `texture` is not 0. Faces nearer the
	/// camera draw later; a negative `depthBias` (metres) pulls a face forward.
	void addFace(std::span<const Vec3> corners, std::span<const Colour> colours, float depthBias, int texture,
				 std::span<const Vec2> uvs);
	void addFace(std::span<const Vec3> corners, const Colour& colour, float depthBias = 0.0f);
	/// Ground layers: the ground itself, then what lies on it (decals, shadows); both below all faces.
	enum class GroundLayer { Ground, Decal };
	/// A convex polygon of a ground layer, drawn before all faces in the order given.
	void addGround(std::span<const Vec3> corners, const Colour& colour, GroundLayer layer = GroundLayer::Ground);

	// Helpers for the shape builders.
	/// Flat shading of a surface facing `normal` (unit length).
	Colour shade(const Colour& colour, Vec3 normal) const;
	/// Whether a face at `point` facing `normal` is turned toward the camera.
	bool facesCamera(Vec3 point, Vec3 normal) const;
	/// Whether a sphere may be visible (conservative).
	bool mayBeVisible(Vec3 centre, float radius) const;
	Vec3 toCamera(Vec3 world) const;
	const Camera& camera() const { return *m_camera; }
	/// Pixels per metre of something facing the camera at `depth` metres.
	float pixelsPerMetre(float depth) const { return m_focalY / depth; }
	/// Vertices collected so far (benchmarks, tests).
	std::size_t vertexCount() const { return m_faceVertices.size() + m_groundVertices.size() + m_decalVertices.size(); }

	/// Draws the ground layer and then the sorted faces, and empties the batch.
	void flush(RenderBackend& backend);

private:
	struct Face {
		float depth = 0.0f;
		std::uint32_t first = 0;
		std::uint32_t count = 0;
		int texture = 0;
	};
	struct ClipVertex {
		Vec3 position{0.0f};
		Colour colour{};
		Vec2 uv{0.0f};
	};

	/// Camera-space polygon clipped to the near plane, projected and fanned into `out`; false when nothing is left.
	bool project(std::span<const ClipVertex> polygon, float fogDepth, std::vector<Vertex2d>& out) const;
	Colour fogged(const Colour& colour, float depth) const;

	const Camera* m_camera = nullptr;
	LightingStyle m_lighting{};
	Vec3 m_toLight{0.0f, 1.0f, 0.0f};
	Vec3 m_right{1.0f, 0.0f, 0.0f};
	Vec3 m_up{0.0f, 1.0f, 0.0f};
	Vec3 m_forward{0.0f, 0.0f, 1.0f};
	Vec3 m_eye{0.0f};
	float m_near = 0.3f;
	float m_far = 300.0f;
	float m_focalX = 1.0f;
	float m_focalY = 1.0f;
	float m_width = 1.0f;
	float m_height = 1.0f;
	std::vector<Face> m_faces;
	std::vector<Vertex2d> m_faceVertices;
	std::vector<Vertex2d> m_groundVertices;
	std::vector<Vertex2d> m_decalVertices;
	std::vector<Vertex2d> m_batch;
	std::vector<std::uint32_t> m_order;
};

} // namespace platform
