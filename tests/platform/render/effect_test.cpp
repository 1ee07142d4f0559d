/*
 * Steps particle effects by hand at 60 updates a second and checks when they count as playing and
 * when as alive. burstEffect() builds a definition whose five particles each live 0.2 seconds, so
 * run() can stop at moments when particles are known to be out or gone.
 */
#include "platform/render/effect.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

EffectDef burstEffect(float duration, bool loop) {
	EffectDef def;
	def.duration = duration;
	def.loop = loop;
	EmitterDef emitter;
	emitter.burst = 5;
	emitter.lifeMin = 0.2f;
	emitter.lifeMax = 0.2f;
	def.emitters.push_back(emitter);
	return def;
}

void run(Effect& effect, float seconds) {
	for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
		effect.update(1.0f / 60.0f);
	}
}

TEST(EffectTest, OneShotPlaysForItsCycleThenEnds) {
	Effect effect(burstEffect(0.5f, false));
	EXPECT_FALSE(effect.isPlaying());
	effect.play();
	EXPECT_TRUE(effect.isPlaying());
	EXPECT_EQ(effect.particleCount(), 5u);
	// The particles are gone after 0.2 seconds, so at 0.3 only the duration of 0.5 keeps the
	// effect playing.
	run(effect, 0.3f);
	EXPECT_TRUE(effect.isPlaying()) << "inside its duration";
	run(effect, 0.3f);
	EXPECT_FALSE(effect.isPlaying());
	EXPECT_FALSE(effect.isAlive());
}

TEST(EffectTest, LoopKeepsPlayingAndBurstsEachCycleUntilStopped) {
	Effect effect(burstEffect(0.25f, true));
	effect.play();
	// The latest burst came at 1.0 and lives until 1.2, so 1.1 falls where particles are out;
	// between 0.2 and 0.25 of a cycle there are none.
	run(effect, 1.1f);
	EXPECT_TRUE(effect.isPlaying());
	EXPECT_GT(effect.particleCount(), 0u);
	effect.stop();
	EXPECT_FALSE(effect.isPlaying());
	EXPECT_TRUE(effect.isAlive()) << "living particles finish";
	run(effect, 0.3f);
	EXPECT_FALSE(effect.isAlive());
}

TEST(EffectTest, ShippedEffectsLoadWithTheirNames) {
	const EffectLibrary library = EffectLibrary::load();
	for (const char* name : {"sparks", "blood", "muzzle_flash", "explosion", "smoke", "coin_sparkle"}) {
		SCOPED_TRACE(name);
		const EffectDef* def = library.find(name);
		ASSERT_NE(def, nullptr);
		EXPECT_FALSE(def->emitters.empty());
		EXPECT_GT(def->duration, 0.0f);
	}
	EXPECT_EQ(library.find("no such effect"), nullptr);
}

} // namespace
} // namespace platform
