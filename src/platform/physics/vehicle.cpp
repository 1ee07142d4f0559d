/*
 * Turns a stored drive torque and steer angle into one grip impulse and one force per wheel,
 * applied at the wheel's mounting point. The constructor brings the definition into range and the
 * setters keep their last finite value, so applyForces() can divide by the radius and use both
 * inputs unchecked.
 */
#include "platform/physics/vehicle.h"

#include "platform/base/log.h"
#include "platform/physics/plane.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float dot(Vec2 a, Vec2 b) {
	return a.x * b.x + a.y * b.y;
}

} // namespace

Vehicle::Vehicle(VehicleDef def) : m_def(std::move(def)) {
	// Written as a negation so that NaN is replaced as well.
	if (!(m_def.wheelRadius > 0.0f)) {
		logWarning("Vehicle: the wheel radius must be > 0; using 0.4 m");
		m_def.wheelRadius = 0.4f;
	}
	m_def.lateralGrip = std::clamp(m_def.lateralGrip, 0.0f, 1.0f);
	m_def.maxLateralImpulse = std::max(0.0f, m_def.maxLateralImpulse);
	m_def.rollingDrag = std::max(0.0f, m_def.rollingDrag);
}

void Vehicle::setDriveTorque(float newtonMetres) {
	if (std::isfinite(newtonMetres)) {
		m_driveTorque = newtonMetres;
	}
}

void Vehicle::setSteerAngle(float radians) {
	if (std::isfinite(radians)) {
		m_steerAngle = radians;
	}
}

void Vehicle::applyForces(PhysicsWorld& world, BodyId body, float seconds) const {
	// An empty wheel list must stop here, before the mass is divided by the wheel count.
	if (!world.exists(body) || world.type(body) != BodyType::Dynamic || m_def.wheels.empty() || !(seconds > 0.0f)) {
		return;
	}
	const float bodyYaw = world.yaw(body);
	// Each wheel carries an equal share of the mass when it cancels its own sideways slip.
	const float massShare = world.mass(body) / static_cast<float>(m_def.wheels.size());
	for (const WheelDef& wheel : m_def.wheels) {
		const float wheelYaw = bodyYaw + (wheel.steers ? m_steerAngle : 0.0f);
		const Vec2 forward = planeForward(wheelYaw);
		const Vec2 right = planeRight(wheelYaw);
		const Vec2 point = world.worldPoint(body, wheel.position);
		const Vec2 velocity = world.pointVelocity(body, point);

		// With 1200 kg on four wheels, 2 m/s of slip to the right and full grip, this is -600
		// newton-seconds.
		float gripImpulse = -dot(velocity, right) * massShare * m_def.lateralGrip;
		if (m_def.maxLateralImpulse > 0.0f) {
			gripImpulse = std::clamp(gripImpulse, -m_def.maxLateralImpulse, m_def.maxLateralImpulse);
		}
		world.applyImpulseAt(body, right * gripImpulse, point);

		const float rollingSpeed = dot(velocity, forward);
		float force = -m_def.rollingDrag * rollingSpeed;
		if (wheel.drives) {
			// 200 newton-metres on a 0.4 m wheel push with 500 newtons.
			force += m_driveTorque / m_def.wheelRadius;
		}
		world.applyForceAt(body, forward * force, point);
	}
}

} // namespace platform
