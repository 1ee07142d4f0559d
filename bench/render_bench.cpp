// A frame of a busy battle in the software renderer: 60 units, 200 projectiles, 20 obstacles and
// effects. Set ZG_RENDER_BENCH_PNG=<path> to also save the scene as a picture.

#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/render/follow_rig.h"
#include "platform/render/render.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Filled by aggregate initialisation, so field order matters: the squad entries stop after health,
// and fallen then keeps its default.
struct Unit {
	Vec3 position;
	float yaw = 0.0f;
	// Key for the figure style lookup; its text also decides yaw, walking and bar colour, by the
	// prefix "zombie" or the exact name "boss".
	std::string style;
	float health = 1.0f;
	bool fallen = false;
};

struct Obstacle {
	enum class Kind { Crate, Wall, Car, Barrel, Rock, Tree } kind;
	Vec3 position;
	float yaw = 0.0f;
};

struct Shot {
	Vec3 position;
	// Holds the whole vector from muzzle to target, not a unit vector, so its length varies from
	// shot to shot.
	Vec3 direction;
	std::string style;
};

struct Scene {
	std::vector<Unit> units;
	std::vector<Obstacle> obstacles;
	std::vector<Shot> shots;
	std::vector<std::unique_ptr<Effect>> effects;
	std::vector<Vec3> trail;
	Camera camera;
	// Advanced by the benchmark loop; it drives only the walk phase and the lightning's changing
	// number.
	float time = 0.0f;
};

float yawTowards(Vec3 from, Vec3 to) {
	// With x as the first argument, yaw 0 looks along +z and 90 along +x. From the boss at (1, 0,
	// 15) to the origin this gives atan2(-1, -15), about -176 degrees.
	return std::atan2(to.x - from.x, to.z - from.z) * kRadToDeg;
}

Scene buildScene() {
	// The order in which units are added is relied on below: 0 to 8 are the squad, 9 the waiting
	// survivor, 10 to 58 the horde and 59 the boss.
	Scene scene;
	// The fixed seed repeats the same battle on each run. An added or removed range() call shifts
	// the values of those after it, and so changes the measured scene.
	std::mt19937 random(7);
	std::uniform_real_distribution<float> unit(0.0f, 1.0f);
	const auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(random); };

	// The squad in a loose ring, facing the horde ahead (+z).
	const char* squadStyles[] = {"survivor", "survivor", "survivor_heavy", "survivor", "survivor_heavy", "survivor"};
	for (int i = 0; i < 9; ++i) {
		const float a = static_cast<float>(i) / 9.0f * 2.0f * kPi;
		// Unit 0 stands in the middle; the others sit 40 degrees apart, at 1.9 for odd i and 1.6
		// for even i.
		const float r = i == 0 ? 0.0f : 1.6f + 0.3f * static_cast<float>(i % 2);
		Unit u{Vec3(std::sin(a) * r, 0.0f, std::cos(a) * r - 1.0f), 0.0f, squadStyles[i % 6], range(0.5f, 1.0f)};
		scene.units.push_back(u);
	}
	// A newly found survivor waiting to be picked up.
	scene.units.push_back({Vec3(-5.0f, 0.0f, -5.0f), 35.0f, "survivor_new", 1.0f});
	// The horde, mostly ahead, and a boss behind it.
	const char* zombieStyles[] = {"zombie", "zombie", "zombie_runner", "zombie", "zombie_fat"};
	for (int i = 0; i < 49; ++i) {
		const Vec3 p(range(-7.0f, 7.0f), 0.0f, range(4.0f, 18.0f));
		// Of i from 0 to 48, the remainder 5 comes up at 5, 18, 31 and 44, so four zombies lie
		// fallen.
		scene.units.push_back({p, 0.0f, zombieStyles[i % 5], range(0.2f, 1.0f), i % 13 == 5});
	}
	scene.units.push_back({Vec3(1.0f, 0.0f, 15.0f), 0.0f, "boss", 0.7f});
	for (Unit& u : scene.units) {
		// rfind with position 0 can match only at the start, which makes it a prefix test that
		// also takes in "zombie_runner" and "zombie_fat".
		if (u.style.rfind("zombie", 0) == 0 || u.style == "boss") {
			u.yaw = yawTowards(u.position, Vec3(0.0f)) + range(-15.0f, 15.0f);
		}
	}
	// Survivors aim at the nearest zombie.
	for (std::size_t i = 0; i < 9; ++i) {
		// Targets are picked by index, from 10 to 34 in steps of three, which stays inside the
		// horde's range.
		scene.units[i].yaw = yawTowards(scene.units[i].position, scene.units[10 + i * 3].position);
	}

	const Obstacle::Kind kinds[] = {Obstacle::Kind::Crate,	Obstacle::Kind::Wall, Obstacle::Kind::Car,
									Obstacle::Kind::Barrel, Obstacle::Kind::Rock, Obstacle::Kind::Tree};
	const Vec3 spots[] = {{-5.5f, 0, 2},  {3, 0, -4.5f},  {-3, 0, 9},	 {6, 0, 8},		 {-6, 0, -9},
						  {3.5f, 0, -8},  {-6.5f, 0, 14}, {5.5f, 0, 16}, {0.5f, 0, -11}, {-2, 0, 20},
						  {6.5f, 0, 1},	  {-4, 0, -2},	  {2.5f, 0, 22}, {-7, 0, 6},	 {4, 0, 12},
						  {-1.5f, 0, -7}, {7, 0, -10},	  {-5, 0, 24},	 {7.5f, 0, 23},	 {0, 0, 27}};
	for (int i = 0; i < 20; ++i) {
		// The six kinds repeat over twenty spots, giving four crates, four walls and three of each
		// other kind.
		scene.obstacles.push_back({kinds[i % 6], spots[i], range(-30.0f, 30.0f)});
	}

	// Bullets on their way from the squad to the horde.
	for (int i = 0; i < 200; ++i) {
		const Unit& shooter = scene.units[static_cast<std::size_t>(i % 9)];
		// As 9 and 49 share no factor, a shooter and target pair would repeat only after 441
		// shots, so all 200 differ.
		const Unit& target = scene.units[10 + static_cast<std::size_t>(i % 49)];
		const float t = range(0.1f, 0.9f);
		const Vec3 from = shooter.position + Vec3(0.0f, 1.1f, 0.0f);
		const Vec3 to = target.position + Vec3(0.0f, 1.1f, 0.0f);
		// The fraction t places the shot between 10% and 90% of its path. Multiples of 17 up to
		// 187 make 12 shells among the 200.
		scene.shots.push_back({from + (to - from) * t, to - from, i % 17 == 0 ? "shell" : "bullet"});
	}

	const EffectLibrary library = EffectLibrary::load();
	const struct {
		const char* name;
		Vec3 position;
		float age;
	} effects[] = {{"explosion", {-2.5f, 0.4f, 11.0f}, 0.12f},	{"smoke", {6.0f, 0.5f, 8.0f}, 2.0f},
				   {"sparks", {2.0f, 1.0f, 6.0f}, 0.05f},		{"blood", {-1.0f, 1.1f, 5.0f}, 0.08f},
				   {"blood", {3.0f, 1.1f, 7.5f}, 0.12f},		{"coin_sparkle", {-3.0f, 0.3f, -3.5f}, 1.0f},
				   {"muzzle_flash", {0.6f, 1.1f, -0.2f}, 0.0f}, {"muzzle_flash", {-1.3f, 1.1f, 0.4f}, 0.0f}};
	std::uint32_t seed = 1;
	for (const auto& e : effects) {
		// A name the library lacks is skipped without using up a seed, so the scene simply holds
		// fewer effects.
		if (const EffectDef* def = library.find(e.name)) {
			auto effect = std::make_unique<Effect>(*def, seed++);
			effect->setPosition(e.position);
			effect->setDirection(Vec3(0.0f, 0.3f, 1.0f));
			effect->play();
			// Plays the effect forward in 60 Hz steps so that it is drawn mid-life: an age of 0.12
			// takes 8 updates, and an age of 0 none.
			for (float t = 0.0f; t < e.age; t += 1.0f / 60.0f) {
				effect->update(1.0f / 60.0f);
			}
			scene.effects.push_back(std::move(effect));
		}
	}
	for (int i = 0; i < 16; ++i) {
		// Dividing by 15 rather than 16 makes the last point land on t = 1, so the arc runs from
		// (4, 1.2, -1) to (1, 1.2, 8), rising by almost 2 midway.
		const float t = static_cast<float>(i) / 15.0f;
		scene.trail.emplace_back(4.0f - 3.0f * t, 1.2f + std::sin(t * kPi) * 2.0f, -1.0f + 9.0f * t);
	}

	const CameraSettings settings = loadCameraSettings();
	FollowRig rig(settings);
	rig.moveAtOnce(Vec3(0.0f, 0.0f, 3.0f));
	scene.camera.configure(settings, Vec3(0.0f));
	rig.apply(scene.camera);
	return scene;
}

void drawObstacle(Renderer& r, const Obstacle& o) {
	// There is no default case, so a new kind draws nothing until it gets its own.
	switch (o.kind) {
		case Obstacle::Kind::Crate:
			r.drawBox({o.position, Vec3(1.2f), o.yaw, *Colour::fromHex("#a8743e")});
			// Raised by the lower crate's 1.2 height so that it rests on top.
			r.drawBox({o.position + Vec3(0.0f, 1.2f, 0.0f), Vec3(0.8f), o.yaw + 20.0f, *Colour::fromHex("#b88248")});
			break;
		case Obstacle::Kind::Wall:
			r.drawBox({o.position, Vec3(4.0f, 1.4f, 0.6f), o.yaw, *Colour::fromHex("#9a928a")});
			break;
		case Obstacle::Kind::Car:
			r.drawBox({o.position, Vec3(1.9f, 0.9f, 4.2f), o.yaw, *Colour::fromHex("#b8453a")});
			r.drawBox(
				{o.position + Vec3(0.0f, 0.9f, 0.0f), Vec3(1.6f, 0.7f, 2.2f), o.yaw, *Colour::fromHex("#c9d4dc")});
			break;
		case Obstacle::Kind::Barrel:
			r.drawPrism({.base = o.position,
						 .radius = 0.45f,
						 .height = 1.1f,
						 .sides = 10,
						 .colour = *Colour::fromHex("#3d7a9a")});
			// The offset is not turned by yaw. The centres are about 1.04 apart, more than two
			// radii of 0.45, so the barrels do not touch.
			r.drawPrism({.base = o.position + Vec3(1.0f, 0.0f, 0.3f),
						 .radius = 0.45f,
						 .height = 1.1f,
						 .sides = 10,
						 .colour = *Colour::fromHex("#c44a2a")});
			break;
		case Obstacle::Kind::Rock:
			r.drawPrism({.base = o.position,
						 .radius = 1.1f,
						 .topRadius = 0.5f,
						 .height = 0.9f,
						 .sides = 6,
						 .yawDegrees = o.yaw,
						 .colour = *Colour::fromHex("#85827a")});
			break;
		case Obstacle::Kind::Tree:
			r.drawPrism({.base = o.position,
						 .radius = 0.22f,
						 .height = 1.0f,
						 .sides = 6,
						 .colour = *Colour::fromHex("#6a4a2a")});
			// The foliage starts at 0.9, just inside the 1.0 trunk, and the upper cone at 2.1
			// starts below this one's tip at 2.7, which leaves no gaps.
			r.drawPrism({.base = o.position + Vec3(0.0f, 0.9f, 0.0f),
						 .radius = 1.3f,
						 .topRadius = 0.0f,
						 .height = 1.8f,
						 .sides = 8,
						 .yawDegrees = o.yaw,
						 .colour = *Colour::fromHex("#2f6a34")});
			r.drawPrism({.base = o.position + Vec3(0.0f, 2.1f, 0.0f),
						 .radius = 1.0f,
						 .topRadius = 0.0f,
						 .height = 1.5f,
						 .sides = 8,
						 .yawDegrees = o.yaw + 20.0f,
						 .colour = *Colour::fromHex("#3a7a3c")});
			break;
	}
}

void drawScene(Renderer& r, Scene& scene) {
	r.beginFrame(scene.camera);
	r.drawGround(r.style().ground);
	r.drawGroundDisc(Vec3(-5.0f, 0.0f, -5.0f), 1.3f, *Colour::fromHex("#ffe06a50"));
	r.drawGroundDisc(Vec3(4.0f, 0.0f, 3.0f), 1.6f, *Colour::fromHex("#e0303050"));
	for (const Obstacle& o : scene.obstacles) {
		drawObstacle(r, o);
	}
	const RenderStyle& style = r.style();
	for (const Unit& u : scene.units) {
		FigureDesc figure;
		figure.position = u.position;
		figure.yawDegrees = u.yaw;
		figure.style = style.figure(u.style);
		// Adding x puts zombies at different points of their stride, so they do not step in
		// unison.
		figure.walkPhase = scene.time * 9.0f + u.position.x;
		figure.walkAmount = u.style.rfind("zombie", 0) == 0 ? 1.0f : 0.0f;
		figure.fallen = u.fallen;
		r.drawFigure(figure);
		// The four fallen zombies and the waiting survivor get no bar, which leaves 55 of the 60
		// units with one.
		if (!u.fallen && u.style != "survivor_new") {
			BarDesc bar;
			bar.position = u.position + Vec3(0.0f, figure.style.height + style.bar.lift, 0.0f);
			bar.fraction = u.health;
			if (u.style.rfind("zombie", 0) == 0 || u.style == "boss") {
				bar.fill = *Colour::fromHex("#e04a3a");
			}
			r.drawBar(bar);
		}
	}
	for (const Shot& s : scene.shots) {
		r.drawProjectile({s.position, s.direction, style.projectile(s.style)});
	}
	r.drawBeam({Vec3(1.6f, 1.1f, -0.5f), Vec3(3.0f, 1.0f, 9.0f), style.beam("laser"), 1.0f, 0});
	// The last value goes up by one about every second frame, as time grows by 1/60 and is
	// multiplied by 30.
	r.drawBeam({Vec3(-1.6f, 1.2f, -0.8f), Vec3(-4.0f, 1.0f, 7.0f), style.beam("lightning"), 1.0f,
				static_cast<std::uint32_t>(scene.time * 30.0f)});
	r.drawTrail({scene.trail, 0.35f, *Colour::fromHex("#fff0c0e0"), *Colour::fromHex("#80808000")});
	for (const auto& effect : scene.effects) {
		effect->draw(r);
	}
	r.drawText3d(
		{.text = "+25", .position = Vec3(-3.0f, 2.2f, -3.5f), .height = 0.0f, .colour = std::nullopt, .alpha = 1.0f});
	r.drawText3d({.text = "CLOSED",
				  .position = Vec3(3.0f, 2.0f, -4.0f),
				  .height = 0.5f,
				  .colour = *Colour::fromHex("#ffffff"),
				  .alpha = 1.0f});
	// Closes the world part of the frame; the calls after it place things in output pixels instead
	// of world positions.
	r.endWorld();

	// A little interface on top: wave banner and kill counter.
	const glm::ivec2 size = r.outputSize();
	const float w = static_cast<float>(size.x);
	r.drawRect({0.0f, 0.0f, w, 64.0f}, *Colour::fromHex("#00000080"));
	r.drawText("WAVE 3", Vec2(w * 0.5f, 14.0f),
			   TextStyle{.sizePixels = 30.0f, .colour = *Colour::fromHex("#ffffff"), .outlinePixels = 2.0f},
			   TextAlign::TopCentre);
	r.drawText("42", Vec2(w - 16.0f, 18.0f), TextStyle{.sizePixels = 24.0f, .colour = *Colour::fromHex("#ffd84a")},
			   TextAlign::TopRight);
}

void BM_RenderBattleFrame(benchmark::State& state) {
	auto renderer = Renderer::createOffscreen(540, 960);
	if (!renderer) {
		state.SkipWithError("no off-screen renderer");
		return;
	}
	// Built before the loop, so scene set-up and effect loading stay out of the timing.
	Scene scene = buildScene();
	for (auto _ : state) {
		// Effects are not updated here, so their particles stay at the age set in buildScene and
		// the load hardly varies between frames.
		scene.time += 1.0f / 60.0f;
		drawScene(*renderer, scene);
		renderer->present();
	}
	// Runs after the timed loop has ended, so saving the picture does not count. An empty variable
	// is treated like an unset one.
	if (const char* png = std::getenv("ZG_RENDER_BENCH_PNG"); png != nullptr && *png != '\0') {
		drawScene(*renderer, scene);
		renderer->saveScreenshot(png);
	}
}
BENCHMARK(BM_RenderBattleFrame)->Unit(benchmark::kMillisecond);

} // namespace
