/*
 * Runs frames of a headless world and checks what its render components put on the screen. The
 * RenderSystemTest fixture hangs an offscreen renderer on the RenderSystem and adds a camera and a
 * ground; a test then changes objects, calls step() or advance() to get a frame drawn, and reads
 * pixels where world points land under lastCamera(). Pixels therefore tell about the last frame,
 * not about changes made since. Other checks look at component state instead, such as particle
 * counts, trail points or the camera chosen.
 */
#include "platform/render/camera_components.h"
#include "platform/render/effect_components.h"
#include "platform/render/render.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

class RenderSystemTest : public testing_support::HeadlessWorldTest {
protected:
	RenderSystemTest() : renderer(Renderer::createOffscreen(kWidth, kHeight)) {
		// The fixture keeps ownership; the system gets a bare pointer, which one test swaps for
		// null and back.
		render().setRenderer(renderer.get());
		GameObject& view = world().createObject("Camera");
		// Closer than the game's view, so that figures cover more pixels.
		view.addComponent<CameraComponent>().setView(55.0f, 10.0f);
		world().createObject("Ground").addComponent<GroundRenderer>().halfExtents = Vec2(30.0f);
	}

	RenderSystem& render() { return world().system<RenderSystem>(); }

	GameObject& addUnit(Vec3 position, Colour colour) {
		GameObject& unit = world().createObject("Unit");
		unit.transform().setPosition(position);
		auto& figure = unit.addComponent<FigureRenderer>();
		figure.kind = "survivor";
		figure.colour = colour;
		return unit;
	}

	/// The mean colour of the 3 x 3 pixels around where `point` landed in the last frame.
	Colour pixelsAt(Vec3 point) {
		// Projects with the camera the last frame was drawn from, so the point and the pixels
		// belong to the same picture.
		const Vec3 s = render().lastCamera().worldToScreen(point);
		Colour sum{0.0f, 0.0f, 0.0f, 0.0f};
		for (int dy = -1; dy <= 1; ++dy) {
			for (int dx = -1; dx <= 1; ++dx) {
				const Colour c = renderer->readPixel(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
				sum = Colour{sum.r + c.r / 9.0f, sum.g + c.g / 9.0f, sum.b + c.b / 9.0f, 1.0f};
			}
		}
		return sum;
	}

	/// How many pixels of the 5 x 5 around where `point` landed in the last frame lead with `channel` (0 red, 1 green,
	/// 2 blue).
	int pixelsOfChannelAt(Vec3 point, int channel);

	static Vec3 chest(const GameObject& unit) { return unit.transform().position() + Vec3(0.0f, 1.05f, 0.0f); }

	std::unique_ptr<Renderer> renderer;
};

/// Which of red, green and blue leads clearly, or -1.
int dominantChannel(const Colour& c) {
	const float channels[3] = {c.r, c.g, c.b};
	for (int i = 0; i < 3; ++i) {
		// The modulo picks the other two channels. {0.95, 0.05, 0.05} gives 0, while {0.6, 0.5,
		// 0.1} gives -1 because 0.6 does not exceed 0.5 + 0.15; mixed colours thus count for no
		// channel.
		if (channels[i] > channels[(i + 1) % 3] + 0.15f && channels[i] > channels[(i + 2) % 3] + 0.15f) {
			return i;
		}
	}
	return -1;
}

// Defined outside the class because it needs dominantChannel(), which is declared after it. Each
// comparison adds 1 or 0, so the result runs from 0 to 25.
int RenderSystemTest::pixelsOfChannelAt(Vec3 point, int channel) {
	const Vec3 s = render().lastCamera().worldToScreen(point);
	int count = 0;
	for (int dy = -2; dy <= 2; ++dy) {
		for (int dx = -2; dx <= 2; ++dx) {
			count +=
				dominantChannel(renderer->readPixel(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy)) == channel;
		}
	}
	return count;
}

// A few pixels of the unit's colour where its chest projects (the head may hide some from above).
constexpr int kSeen = 5;

TEST_F(RenderSystemTest, EachUnitsColourShowsWhereItsPositionProjects) {
	ASSERT_NE(renderer, nullptr);
	struct UnitCase {
		Vec3 position;
		Colour colour;
		int channel;
	};
	// Each unit is strong in a different channel, so a count cannot be met by another unit drawn
	// in the wrong place.
	const std::vector<UnitCase> units{
		{Vec3(-3.0f, 0.0f, 2.0f), Colour{0.95f, 0.05f, 0.05f, 1.0f}, 0},
		{Vec3(3.0f, 0.0f, -1.0f), Colour{0.05f, 0.05f, 0.95f, 1.0f}, 2},
		{Vec3(0.0f, 0.0f, 5.0f), Colour{0.05f, 0.95f, 0.05f, 1.0f}, 1},
	};
	std::vector<GameObject*> objects;
	for (const UnitCase& u : units) {
		objects.push_back(&addUnit(u.position, u.colour));
	}
	// A yaw from the transform turns the figure without moving its body off its position.
	objects[1]->transform().setRotation(fromYawDegrees(90.0f));
	step();
	for (std::size_t i = 0; i < units.size(); ++i) {
		SCOPED_TRACE("unit " + std::to_string(i));
		EXPECT_GE(pixelsOfChannelAt(chest(*objects[i]), units[i].channel), kSeen);
	}
	// Move the red unit: its colour follows, and the ground shows where it stood.
	const Vec3 before = chest(*objects[0]);
	objects[0]->transform().setPosition(Vec3(-1.0f, 0.0f, 0.0f));
	step();
	EXPECT_GE(pixelsOfChannelAt(chest(*objects[0]), 0), kSeen);
	// Zero also relies on the ground not reading as red by the margin in dominantChannel().
	EXPECT_EQ(pixelsOfChannelAt(before, 0), 0);
}

TEST_F(RenderSystemTest, InactiveOrDisabledDrawablesAreNotDrawnAndComeBackWhenEnabled) {
	GameObject& unit = addUnit(Vec3(0.0f), Colour{0.95f, 0.05f, 0.05f, 1.0f});
	auto* figure = unit.getComponent<FigureRenderer>();
	struct Toggle {
		const char* what;
		std::function<void(bool)> set;
	};
	const std::vector<Toggle> toggles{
		{"object active", [&](bool on) { unit.setActive(on); }},
		{"component enabled", [&](bool on) { figure->setEnabled(on); }},
		// Off and on again within one frame must not draw it twice or lose it.
		{"flicker in one frame",
		 [&](bool on) {
			 // The second call decides. set(false) finds the figure on, repeats that and ends off;
			 // set(true) finds it off, repeats that and ends on. Both calls fall between two
			 // frames, so just the final state may show.
			 figure->setEnabled(!on);
			 figure->setEnabled(on);
		 }},
	};
	for (const Toggle& t : toggles) {
		SCOPED_TRACE(t.what);
		t.set(false);
		step();
		EXPECT_EQ(pixelsOfChannelAt(chest(unit), 0), 0);
		t.set(true);
		step();
		EXPECT_GE(pixelsOfChannelAt(chest(unit), 0), kSeen);
	}
}

TEST_F(RenderSystemTest, OverlaysDrawAboveTheWorldInOrderUntilRemoved) {
	addUnit(Vec3(0.0f), Colour{0.95f, 0.05f, 0.05f, 1.0f});
	// Both overlays hold this rectangle by reference and run during later steps, so it has to live
	// until they are removed.
	const RectF full{0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)};
	const int blue = render().addOverlay([&](Renderer& r) { r.drawRect(full, Colour{0.0f, 0.0f, 1.0f, 1.0f}); });
	const int green = render().addOverlay([&](Renderer& r) { r.drawRect(full, Colour{0.0f, 1.0f, 0.0f, 1.0f}); });
	step();
	EXPECT_EQ(dominantChannel(renderer->readPixel(kWidth / 2, kHeight / 2)), 1);
	render().removeOverlay(green);
	step();
	EXPECT_EQ(dominantChannel(renderer->readPixel(kWidth / 2, kHeight / 2)), 2);
	render().removeOverlay(blue);
	step();
	EXPECT_GE(pixelsOfChannelAt(Vec3(0.0f, 1.05f, 0.0f), 0), kSeen);
}

TEST_F(RenderSystemTest, TheCameraTaggedMainIsTheOneDrawnFrom) {
	GameObject& other = world().createObject("Other camera");
	// Far to the side of the fixture's camera at x = 0, so x alone tells which camera drew the
	// frame.
	other.transform().setPosition(Vec3(50.0f, 0.0f, 0.0f));
	other.addComponent<CameraComponent>();
	step();
	EXPECT_NEAR(render().lastCamera().position().x, 0.0f, 1e-4f) << "the first camera leads when none is tagged";
	other.setTag(CameraComponent::kMainCameraTag);
	step();
	EXPECT_NEAR(render().lastCamera().position().x, 50.0f, 1e-4f);
}

TEST_F(RenderSystemTest, FollowCameraKeepsItsHeightAndReportsMotionBetweenPhysicsSteps) {
	GameObject& rig = world().createObject("Rig");
	rig.transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));
	auto& follow = rig.addComponent<FollowCamera>();
	GameObject& target = world().createObject("Target");
	target.transform().setPosition(Vec3(10.0f, 0.0f, 4.0f));
	follow.target = Ref<GameObject>(&target);
	// Short enough that the rig is still under way. After 5 more seconds it must have arrived, and
	// the exact comparison can hold because it snaps instead of just creeping closer.
	advance(0.2);
	EXPECT_TRUE(follow.movedBetweenPhysicsSteps());
	EXPECT_LT(rig.transform().position().x, 10.0f) << "smooth following takes several frames";
	advance(5.0);
	EXPECT_EQ(rig.transform().position(), Vec3(10.0f, 2.0f, 4.0f)) << "it snaps onto the target at its own height";
	EXPECT_FALSE(follow.movedBetweenPhysicsSteps());
	follow.moveAtOnce(Vec3(-3.0f, 9.0f, 1.0f));
	EXPECT_EQ(rig.transform().position(), Vec3(-3.0f, 2.0f, 1.0f));
}

TEST_F(RenderSystemTest, ParticleEffectsAndTrailsStandStillAtTimeScaleZero) {
	GameObject& holder = world().createObject("Effects");
	auto& smoke = holder.addComponent<ParticleEffect>("smoke");
	auto& trail = holder.addComponent<TrailRenderer>();
	trail.time = 0.5f;
	step();
	smoke.play();
	EXPECT_TRUE(smoke.isPlaying());
	EXPECT_TRUE(smoke.loop());
	for (int i = 0; i < 10; ++i) {
		// The trail gains points by moving. Ten shifted frames give it more than five, none of
		// them older than its 0.5 seconds yet.
		holder.transform().translate(Vec3(0.2f, 0.0f, 0.0f));
		step();
	}
	const std::size_t particles = smoke.particleCount();
	const std::size_t points = trail.pointCount();
	EXPECT_GT(particles, 0u);
	EXPECT_GT(points, 5u);
	world().time().setTimeScale(0.0f);
	// Two seconds is four times the trail's time, so its points would have dropped out if they
	// aged by unscaled time.
	advance(2.0);
	EXPECT_EQ(smoke.particleCount(), particles);
	EXPECT_EQ(trail.pointCount(), points);
	// Has to come before the wait, or the stopped particles would stay frozen and not finish.
	world().time().setTimeScale(1.0f);
	smoke.stop();
	advance(3.0);
	EXPECT_FALSE(smoke.isAlive()) << "a stopped effect's particles finish";
	EXPECT_EQ(trail.pointCount(), 1u) << "only the point where it stands outlives the trail's time";
}

// Plays a given effect from its own update, once asked.
struct EffectStarter : Component {
	// Must be set before playNow, since update() uses it without a check.
	ParticleEffect* effect = nullptr;
	bool playNow = false;
	void update() override {
		if (playNow) {
			effect->play();
			playNow = false;
		}
	}
};

TEST_F(RenderSystemTest, AnIdleEffectPlayedAgainMovesFromTheFrameItWasPlayedIn) {
	// Its particles live less than a frame: they are gone at the end of a frame in which the effect moved.
	EffectDef flash;
	// play() puts the five particles out at once, and one frame's time ends them. A count of 5
	// after a step would mean the effect was passed over in that frame; 0 means it moved.
	flash.duration = 0.001f;
	EmitterDef emitter;
	emitter.burst = 5;
	emitter.lifeMin = 0.005f;
	emitter.lifeMax = 0.005f;
	flash.emitters.push_back(emitter);
	auto& starter = world().createObject("Starter").addComponent<EffectStarter>();
	auto& effect = world().createObject("Flash").addComponent<ParticleEffect>(flash);
	starter.effect = &effect;
	// Frames without playing let the effect go idle, the state each round has to wake it from. The
	// second round does so after it has already run once.
	step(3);
	for (int round = 0; round < 2; ++round) {
		SCOPED_TRACE(round);
		starter.playNow = true;
		step();
		EXPECT_EQ(effect.particleCount(), 0u) << "moved in the frame it was played in";
		step();
		EXPECT_FALSE(effect.isAlive());
		step(3);
	}
	// Played between frames, by a later object, and copied while idle.
	effect.play();
	EXPECT_EQ(effect.particleCount(), 5u);
	step();
	EXPECT_EQ(effect.particleCount(), 0u);
	// The copy comes from an effect that has finished, so its own play() has to wake it.
	GameObject& copy = world().instantiate(effect.gameObject());
	step(2);
	auto* copied = copy.getComponent<ParticleEffect>();
	ASSERT_NE(copied, nullptr);
	copied->play();
	step();
	EXPECT_EQ(copied->particleCount(), 0u);
}

TEST_F(RenderSystemTest, EachEmitterKeepsItsOwnFallAndColourWhileAnotherBurstsAgain) {
	// Red hangs where it is born; blue is thrown down and rests on the ground (with and without drag). Each
	// cycle bursts both, so new red particles join while blue ones of earlier cycles are still out.
	for (const float blueDrag : {0.0f, 2.0f}) {
		SCOPED_TRACE(blueDrag);
		EffectDef def;
		def.duration = 0.1f;
		def.loop = true;
		const auto emitter = [](Colour colour, float rise, float gravity, float drag) {
			EmitterDef e;
			e.burst = 2;
			e.lifeMin = 0.5f;
			e.lifeMax = 0.5f;
			// With no speed apart from the rise, and steady size and colour, an emitter's
			// particles stay on one vertical line and look the same all their life, so two fixed
			// points are enough to find them.
			e.speedMin = 0.0f;
			e.speedMax = 0.0f;
			e.rise = rise;
			e.gravity = gravity;
			e.drag = drag;
			e.sizeStart = 0.8f;
			e.sizeEnd = 0.8f;
			e.colourStart = colour;
			e.colourEnd = colour;
			e.shape = ParticleShape::Puff;
			return e;
		};
		def.emitters.push_back(emitter(Colour{1.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0.0f, 0.0f));
		// Bursts 0.1 seconds and six frames apart make a frame 1/60 second. At 90 downward that is
		// 1.5 a frame, so two frames cover the 2.5 to the ground, even with some drag.
		def.emitters.push_back(emitter(Colour{0.0f, 0.0f, 1.0f, 1.0f}, -90.0f, 10.0f, blueDrag));
		const Vec3 high(0.0f, 2.5f, 0.0f);
		GameObject& holder = world().createObject("Effect");
		holder.transform().setPosition(high);
		auto& effect = holder.addComponent<ParticleEffect>(def);
		step();
		effect.play();
		// Two frames after a burst (every sixth frame): the newest blue ones have landed.
		for (int frame = 1; frame <= 45; ++frame) {
			step();
			// From frame 30 on, the first burst has outlived its 0.5 seconds, so old particles
			// leave while new ones join. The frames checked are 32, 38 and 44.
			if (frame >= 30 && frame % 6 == 2) {
				SCOPED_TRACE(frame);
				EXPECT_GE(pixelsOfChannelAt(high, 0), kSeen);
				EXPECT_EQ(pixelsOfChannelAt(high, 2), 0);
				EXPECT_GE(pixelsOfChannelAt(Vec3(0.0f, 0.05f, 0.0f), 2), kSeen);
				EXPECT_EQ(pixelsOfChannelAt(Vec3(0.0f, 0.05f, 0.0f), 0), 0);
			}
		}
		// At frame 45, 0.75 seconds in, the bursts made at 0.3, 0.4, 0.5, 0.6 and 0.7 are alive: 5
		// x 2 x 2 = 20.
		EXPECT_EQ(effect.particleCount(), 20u) << "five cycles of two bursts of two live at once";
		// Clears the scene, so that the pass with the other drag does not see these particles.
		world().destroy(holder);
		step();
	}
}

TEST_F(RenderSystemTest, AnUnknownEffectNameIsReportedAndShowsNothing) {
	GameObject& holder = world().createObject("Effect");
	auto& effect = holder.addComponent<ParticleEffect>("no_such_effect");
	effect.play();
	step(5);
	EXPECT_TRUE(log().contains("no_such_effect"));
	EXPECT_EQ(effect.particleCount(), 0u);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// Sums the absolute channel differences and leaves alpha out: 0 for equal colours, 2 for pure red
// against pure blue.
float difference(const Colour& a, const Colour& b) {
	return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(RenderSystemTest, ABeamFadesBetweenItsEndsAndKeepsAnEndWhoseObjectWent) {
	GameObject& shooter = world().createObject("Shooter");
	shooter.transform().setPosition(Vec3(-4.0f, 0.0f, 0.0f));
	GameObject& target = world().createObject("Target");
	target.transform().setPosition(Vec3(4.0f, 0.0f, 0.0f));
	GameObject& holder = world().createObject("Laser");
	// Hidden for the first frame, so that the ground at both sample points can be measured without
	// the beam.
	holder.setActive(false);
	auto& beam = holder.addComponent<BeamRenderer>();
	beam.from = BeamEnd{Ref<GameObject>(&shooter), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f)};
	beam.to = BeamEnd{Ref<GameObject>(&target), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f)};
	// The beam runs from x = -4 to 4, so these points lie one eighth of its length in from each
	// end. An even fade to zero leaves about 0.875 of the strength at the first and 0.125 at the
	// second, which the factors 0.7 and 0.3 below leave room for.
	const Vec3 nearStart(-3.0f, 1.0f, 0.0f);
	const Vec3 nearEnd(3.0f, 1.0f, 0.0f);
	step();
	const Colour groundAtStart = pixelsAt(nearStart);
	const Colour groundAtEnd = pixelsAt(nearEnd);

	holder.setActive(true);
	step();
	const float fullAtStart = difference(pixelsAt(nearStart), groundAtStart);
	const float fullAtEnd = difference(pixelsAt(nearEnd), groundAtEnd);
	EXPECT_GT(fullAtStart, 0.3f);
	EXPECT_GT(fullAtEnd, 0.3f);

	beam.endAlpha = 0.0f;
	step();
	EXPECT_GT(difference(pixelsAt(nearStart), groundAtStart), fullAtStart * 0.7f);
	EXPECT_LT(difference(pixelsAt(nearEnd), groundAtEnd), fullAtEnd * 0.3f) << "faded out toward its end";

	// Back to full strength, or the fade would hide whether the beam still reaches the place where
	// the target stood.
	beam.endAlpha = 1.0f;
	world().destroy(target);
	step(2);
	EXPECT_FALSE(beam.to.object);
	EXPECT_GT(difference(pixelsAt(nearEnd), groundAtEnd), 0.3f) << "the end stays where its object was";
}

/// Counts its draws.
class CountingDrawable : public Drawable {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer&) const override { ++draws; }
	// Mutable because draw() is const.
	mutable int draws = 0;
};

TEST_F(RenderSystemTest, ADrawableSwitchedOffAndOnWhileNothingDrawsIsDrawnOnceWhenDrawingStarts) {
	// Without a renderer the steps still run but draw nothing, so the switching below goes on with
	// no drawing in between.
	render().setRenderer(nullptr);
	auto& counted = world().createObject("Counted").addComponent<CountingDrawable>();
	auto& others = world().createObject("Others");
	// If each switching on added another draw, the first real frame would draw the counted one
	// about 2000 times; the test demands exactly one. The others are switched off as soon as they
	// are added, so drawables keep coming and going around it.
	for (int i = 0; i < 2000; ++i) {
		counted.setEnabled(false);
		counted.setEnabled(true);
		others.addComponent<CountingDrawable>().setEnabled(false);
		step();
	}
	EXPECT_EQ(counted.draws, 0);
	render().setRenderer(renderer.get());
	step();
	EXPECT_EQ(counted.draws, 1);
}

using MainCameraTest = testing_support::HeadlessWorldTest;

// Uses the bare headless world, because the RenderSystemTest fixture brings a camera of its own
// and the answer for a world without one could not be checked. Up to destroy() no step follows a
// change, so main() has to see each at once and cannot lean on a choice made in the last frame.
TEST_F(MainCameraTest, TheTaggedCameraWinsElseTheFirstMadeAndOnlyLiveShownOnesCount) {
	EXPECT_EQ(CameraComponent::main(world()), nullptr);
	auto& first = world().createObject("First").addComponent<CameraComponent>();
	auto& second = world().createObject("Second").addComponent<CameraComponent>();
	EXPECT_EQ(CameraComponent::main(world()), &first);
	second.gameObject().setTag(CameraComponent::kMainCameraTag);
	EXPECT_EQ(CameraComponent::main(world()), &second);

	// Hidden, switched off or going: passed over, and back once shown again.
	second.gameObject().setActive(false);
	EXPECT_EQ(CameraComponent::main(world()), &first);
	second.gameObject().setActive(true);
	EXPECT_EQ(CameraComponent::main(world()), &second);
	second.setEnabled(false);
	EXPECT_EQ(CameraComponent::main(world()), &first);
	first.setEnabled(false);
	EXPECT_EQ(CameraComponent::main(world()), nullptr);
	first.setEnabled(true);
	world().destroy(first.gameObject());
	// The second camera is still switched off, and destroy() alone rules out the first, before any
	// step has run.
	EXPECT_EQ(CameraComponent::main(world()), nullptr);
	step();
	// The second camera keeps its tag but is still disabled, so the untagged third one wins.
	auto& third = world().createObject("Third").addComponent<CameraComponent>();
	EXPECT_EQ(CameraComponent::main(world()), &third);

	// A camera of another world is not this world's.
	World other;
	other.createObject("Elsewhere").addComponent<CameraComponent>();
	EXPECT_EQ(CameraComponent::main(world()), &third);
}

} // namespace
} // namespace platform
