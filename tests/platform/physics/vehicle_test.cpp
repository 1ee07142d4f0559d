/*
 * Drives a four-wheeled vehicle model on a real physics world and checks its motion: acceleration,
 * top speed, steering and sideways grip. The vehicle only turns its settings into forces on a body
 * passed to it, so the fixture applies those forces before each world step.
 */
#include "platform/physics/vehicle.h"

#include "platform/physics/physics.h"
#include "platform/physics/plane.h"

#include <gtest/gtest.h>

namespace {

using platform::BodyId;
using platform::Vec2;

constexpr float kStep = 0.02f;

// The body gets a fixed mass of 1000 kg, which keeps the expected speeds independent of the box's
// size.
class VehicleTest : public ::testing::Test {
protected:
	VehicleTest() : car(carDef()) {
		platform::BodyDef def;
		def.type = platform::BodyType::Dynamic;
		def.mass = 1000.0f;
		def.angularDamping = 1.0f;
		body = world.createBody(def);
		platform::ColliderDef box;
		box.shape = platform::ShapeType::Box;
		box.halfExtents = Vec2(0.9f, 2.0f);
		world.createCollider(body, box);
	}

	static platform::VehicleDef carDef() {
		platform::VehicleDef def;
		// Local +y is the front of the car. The first flag is set on the front pair only, the
		// second on all four wheels.
		def.wheels = {{Vec2(-0.8f, 1.4f), true, true},
					  {Vec2(0.8f, 1.4f), true, true},
					  {Vec2(-0.8f, -1.4f), false, true},
					  {Vec2(0.8f, -1.4f), false, true}};
		def.wheelRadius = 0.4f;
		def.rollingDrag = 200.0f;
		return def;
	}

	void drive(int steps) {
		for (int i = 0; i < steps; ++i) {
			// Box2D clears the applied forces after a step, so they must be applied anew before
			// each one.
			car.applyForces(world, body, kStep);
			world.step(kStep);
		}
	}

	platform::PhysicsWorld world;
	platform::Vehicle car;
	BodyId body;
};

TEST_F(VehicleTest, DriveTorqueMovesTheCarAlongItsForwardAxis) {
	world.setYaw(body, 90.0f * platform::kDegToRad); // facing +x
	car.setDriveTorque(400.0f);
	drive(100);
	const Vec2 position = world.position(body);
	EXPECT_GT(position.x, 2.0f);
	EXPECT_NEAR(position.y, 0.0f, 1e-3f);
	EXPECT_NEAR(world.yaw(body), 90.0f * platform::kDegToRad, 1e-3f);
}

TEST_F(VehicleTest, RollingDragLimitsTheTopSpeed) {
	car.setDriveTorque(400.0f);
	// 400 / 0.4 gives the 1000 N per wheel. With 1000 kg against 800 N per m/s the speed settles
	// with a time constant of 1.25 s, so 20 s is ample.
	drive(1000);
	// Four wheels of 1000 N drive against 4 x 200 N per m/s of drag: 5 m/s at rest state.
	EXPECT_NEAR(world.velocity(body).y, 5.0f, 0.05f);
}

TEST_F(VehicleTest, SteeringTurnsTowardTheSteeredSide) {
	struct Case {
		float steerDegrees;
		float sideSign;
	};
	for (const Case c : {Case{30.0f, 1.0f}, Case{-30.0f, -1.0f}}) {
		SCOPED_TRACE(c.steerDegrees);
		// Both cases share one world, so pose and both velocities are reset, or the second run
		// would start from the first one's turn.
		world.setPosition(body, Vec2(0.0f));
		world.setYaw(body, 0.0f);
		world.setVelocity(body, Vec2(0.0f));
		world.setAngularVelocity(body, 0.0f);
		car.setDriveTorque(400.0f);
		car.setSteerAngle(c.steerDegrees * platform::kDegToRad);
		drive(100);
		EXPECT_GT(world.yaw(body) * c.sideSign, 0.3f);
		EXPECT_GT(world.position(body).x * c.sideSign, 0.5f);
	}
}

TEST_F(VehicleTest, SidewaysGripStopsASlide) {
	world.setVelocity(body, Vec2(4.0f, 0.0f)); // sliding sideways while facing +z
	drive(5);
	EXPECT_NEAR(world.velocity(body).x, 0.0f, 0.05f);

	platform::VehicleDef slippery = carDef();
	slippery.lateralGrip = 0.0f;
	// Only the vehicle is replaced; the body and its world carry on.
	car = platform::Vehicle(slippery);
	world.setVelocity(body, Vec2(4.0f, 0.0f));
	drive(5);
	EXPECT_NEAR(world.velocity(body).x, 4.0f, 0.05f);
}

} // namespace
