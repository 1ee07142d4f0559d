#pragma once

#include "platform/base/math.h"
#include "platform/physics/physics.h"

#include <vector>

namespace platform {

struct WheelDef {
	/// Mounting point in body axes (x right, y forward), metres.
	Vec2 position{0.0f, 0.0f};
	/// Turned by the steer angle (the front wheels).
	bool steers = false;
	/// Receives the drive torque.
	bool drives = true;
};

/// A top-down wheel model; the numbers a designer tunes come from the car's content.
struct VehicleDef {
	std::vector<WheelDef> wheels;
	/// Metres; the drive force of a wheel is its torque / radius.
	float wheelRadius = 0.4f;
	/// Share [0, 1] of a wheel's sideways velocity cancelled each step.
	float lateralGrip = 1.0f;
	/// Newton-seconds one wheel may spend on grip per step; 0 for no limit (no skidding).
	float maxLateralImpulse = 0.0f;
	/// Newtons per metre per second of rolling speed, per wheel, against the rolling direction.
	float rollingDrag = 0.0f;
};

/// Drives one dynamic body as a car: per-wheel drive force, front-wheel steering, sideways grip and
/// rolling drag, applied at the wheels' mounting points.
class Vehicle {
public:
	explicit Vehicle(VehicleDef def);

	/// Newton-metres on each driving wheel; applies from the next applyForces.
	void setDriveTorque(float newtonMetres);
	float driveTorque() const { return m_driveTorque; }
	/// Radians relative to the body; positive turns the steering wheels from forward toward right.
	void setSteerAngle(float radians);
	float steerAngle() const { return m_steerAngle; }
	const VehicleDef& def() const { return m_def; }

	/// Applies one step's forces and grip impulses to `body`; call once before each world step of `seconds`.
	/// Does nothing for a body that is gone or not dynamic.
	void applyForces(PhysicsWorld& world, BodyId body, float seconds) const;

private:
	VehicleDef m_def;
	float m_driveTorque = 0.0f;
	float m_steerAngle = 0.0f;
};

} // namespace platform
