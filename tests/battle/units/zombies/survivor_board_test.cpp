#include "battle/units/units_fixture.h"
#include "battle/units/zombies/survivor_board.h"

#include <glm/geometric.hpp>

#include <functional>
#include <random>

namespace {

using units_test::UnitsTest;

/// Runs a call inside the physics step, where zombies search.
class StepProbe : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void fixedUpdate() override {
		if (onStep) {
			onStep();
			onStep = nullptr;
		}
	}
	std::function<void()> onStep;
};

/// The rule the board must give: a walk over the list in order from the current target, the nearest
/// winning and an equal distance keeping what was found first.
SurvivorHuman* walkedNearest(const GameManager& flow, platform::Vec3 here, SurvivorHuman* current) {
	SurvivorHuman* best = current;
	float bestDistance = best != nullptr ? glm::length(here - best->transform().position()) : 0.0f;
	for (const auto& entry : flow.survivors) {
		if (SurvivorHuman* survivor = entry.get()) {
			const float distance = glm::length(here - survivor->transform().position());
			if (best == nullptr || bestDistance > distance) {
				best = survivor;
				bestDistance = distance;
			}
		}
	}
	return best;
}

class SurvivorBoardTest : public UnitsTest {
protected:
	/// A listed survivor that never starts: only its place counts here.
	SurvivorHuman& listed(platform::Vec3 at) {
		SurvivorHuman& unit = unlisted(at);
		flow->AddSurvivor(unit);
		return unit;
	}
	SurvivorHuman& unlisted(platform::Vec3 at) {
		platform::GameObject& object = world().createObject("Hero");
		object.setActive(false);
		object.transform().setPosition(at);
		return object.addComponent<SurvivorHuman>();
	}
	/// `call` run in the next physics step.
	void inStep(std::function<void()> call) {
		if (probe == nullptr) {
			probe = &world().createObject("Probe").addComponent<StepProbe>();
		}
		probe->onStep = std::move(call);
		step();
	}

	StepProbe* probe = nullptr;
};

struct BoardCase {
	const char* name;
	std::vector<platform::Vec3> survivors;
	std::vector<platform::Vec3> probes;
};

TEST_F(SurvivorBoardTest, TheBoardChoosesAsTheWalkOverTheListDoes) {
	// Ties on every side, places on cell edges and far from every cell, heights that differ.
	const std::vector<BoardCase> cases = {
		{"ties", {{5, 0, 0}, {-5, 0, 0}, {0, 0, 5}, {0, 0, -5}, {3, 0, 4}}, {{0, 0, 0}, {0, 0, 0.5f}}},
		{"cell edges",
		 {{8, 0, 0}, {-8, 0, 0}, {0, 0, 8}, {16, 0, 16}, {7.9999f, 0, 0}, {-0.0001f, 0, 24}},
		 {{0, 0, 0}, {8, 0, 8}, {7.99f, 0, 7.99f}, {-8, 0, -8}, {24, 0, 24}}},
		{"far away", {{400, 0, 400}, {401, 0, 400}, {-300, 0, 50}}, {{0, 0, 0}, {350, 0, 350}, {-1000, 0, -1000}}},
		{"heights", {{2, 6, 0}, {0, 0, 3}, {-2.5f, 0, 0}}, {{0, 0, 0}, {0, 5, 0}}},
	};
	for (const BoardCase& c : cases) {
		SCOPED_TRACE(c.name);
		flow->survivors.clear();
		std::vector<SurvivorHuman*> made;
		for (const platform::Vec3& at : c.survivors) {
			made.push_back(&listed(at));
		}
		made.push_back(&unlisted({1, 0, 1}));
		inStep([&] {
			for (const platform::Vec3& here : c.probes) {
				EXPECT_EQ(SurvivorBoard::nearest(here, nullptr), walkedNearest(*flow, here, nullptr));
				// Whatever is held now, listed or not, competes with its distance and keeps a tie.
				for (SurvivorHuman* current : made) {
					EXPECT_EQ(SurvivorBoard::nearest(here, current), walkedNearest(*flow, here, current));
				}
			}
		});
	}
}

TEST_F(SurvivorBoardTest, CrowdedSquadsGiveTheWalksChoiceForEveryZombie) {
	std::mt19937 random(11);
	std::uniform_real_distribution<float> spread(-6.0f, 6.0f);
	std::uniform_real_distribution<float> field(-120.0f, 120.0f);
	const std::vector<platform::Vec3> squads = {{0, 0, 0}, {70, 0, 0}, {0, 0, -70}, {-70, 0, 70}};
	for (int i = 0; i < 160; ++i) {
		const platform::Vec3 centre = squads[static_cast<std::size_t>(i) % squads.size()];
		// Half a metre grid: many equal distances.
		listed(centre + glm::round(platform::Vec3(spread(random), 0, spread(random)) * 2.0f) * 0.5f);
	}
	inStep([&] {
		for (int i = 0; i < 400; ++i) {
			const platform::Vec3 here = glm::round(platform::Vec3(field(random), 0, field(random)) * 2.0f) * 0.5f;
			SurvivorHuman* current = i % 3 == 0 ? nullptr : flow->survivors[static_cast<std::size_t>(i) % 160].get();
			ASSERT_EQ(SurvivorBoard::nearest(here, current), walkedNearest(*flow, here, current)) << i;
		}
	});
}

TEST_F(SurvivorBoardTest, AListChangeInsideTheStepIsSeenByTheNextSearch) {
	listed({10, 0, 0});
	inStep([&] {
		ASSERT_NE(SurvivorBoard::nearest({0, 0, 0}, nullptr), nullptr);
		SurvivorHuman& nearer = listed({1, 0, 0});
		EXPECT_EQ(SurvivorBoard::nearest({0, 0, 0}, nullptr), &nearer);
		flow->DecreaseSurvivor(nearer);
		EXPECT_NE(SurvivorBoard::nearest({0, 0, 0}, nullptr), &nearer);
	});
}

} // namespace
