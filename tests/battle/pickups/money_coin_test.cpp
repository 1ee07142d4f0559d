/*
 * Runs coin rounds against the fixture's world 1. Points are placed first, StartGame puts coins on
 * the usable ones, heroes standing in a coin's trigger collect it during later frames, and the
 * hub's run counter shows the payment. EndGame and the frame after it clear the coins that are
 * left.
 */
#include "pickups_fixture.h"

#include <set>

namespace {

using pickups_test::PickupsTest;
using platform::Vec3;

struct CoinValueCase {
	const char* name;
	std::int32_t level;
	float goldBonus;
	std::int32_t multiplier;
	double coinMoney;
	double coinPays;
};

// The gold bonus counts twice, once in the coin's value and again in the payment. In the third
// case 30 * 1.75 = 52.5 rounds to 52, which then pays 52 * 1.75 * 1.5 = 136.5.
TEST_F(PickupsTest, ACoinIsWorthTheLevelCurveRoundedHalfToEvenAndPaysWithTheBonusAgain) {
	const CoinValueCase cases[] = {
		{"level 1, no bonus", 1, 0.0f, 30, 30, 45},
		{"level 3, bonus 0.2", 3, 0.2f, 30, 66, 66 * 1.2 * 1.5},
		{"52.5 goes down to the even 52", 1, 0.75f, 30, 52, 52 * 1.75 * 1.5},
		{"53.5 goes up to the even 54", 1, -0.5f, 107, 54, 54 * 0.5 * 1.5},
	};
	for (const CoinValueCase& c : cases) {
		SCOPED_TRACE(c.name);
		hub->SetPlayerLevel(c.level);
		abilities->gold = c.goldBonus;
		coins->coinMultyplier = c.multiplier;
		coins->UpdateCoinMoney();
		EXPECT_DOUBLE_EQ(coins->coinMoney, c.coinMoney);

		// The fixture asks for three coins, but a single point can hold just one, so the counter
		// shows one coin's payment.
		point<MoneyCoinSpawn>(Vec3(30, 0, 30));
		coins->StartGame();
		hub->inGameMoneyCounter = 0.0;
		heroAt(Vec3(30, 0, 30));
		step(3);
		EXPECT_NEAR(hub->inGameMoneyCounter, c.coinPays, 1e-4);
		coins->EndGame();
		// Points outlive EndGame, so they are destroyed here; otherwise the next case would have
		// several points and more coins.
		for (MoneyCoinSpawn* spawn : live<MoneyCoinSpawn>()) {
			world().destroy(spawn->gameObject());
		}
		step();
	}
}

TEST_F(PickupsTest, CoinsGoOnDistinctUsablePointsAndNeverMoreThanThereArePoints) {
	std::set<std::pair<int, int>> usable;
	for (int i = 0; i < 5; ++i) {
		point<MoneyCoinSpawn>(Vec3(40.0f + 3.0f * static_cast<float>(i), 0, 40));
		usable.insert({40 + 3 * i, 40});
	}
	point<MoneyCoinSpawn>(Vec3(-40, 0, 40), 2); // another world
	point<MoneyCoinSpawn>(Vec3(-40, 0, -40), 1, 30); // a later level
	point<MoneyCoinSpawn>(Vec3(-40, 0, 0), 0); // the tutorial's area
	// Eight coins are wanted for world 1 at level 1, but only five of the eight listed points are
	// usable.
	coins->countCoinsByLevel[0].values[1] = 8;
	coins->StartGame();
	const auto placed = live<MoneyCoin>();
	ASSERT_EQ(placed.size(), 5u);
	std::set<std::pair<int, int>> taken;
	for (const MoneyCoin* coin : placed) {
		const Vec3 at = coin->transform().position();
		taken.insert({static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.z))});
	}
	EXPECT_EQ(taken, usable);
	EXPECT_EQ(coins->places.size(), 8u);

	coins->EndGame();
	step();
	EXPECT_TRUE(live<MoneyCoin>().empty());
}

TEST_F(PickupsTest, TwoHeroesTouchingACoinInTheSameStepTakeItOnce) {
	point<MoneyCoinSpawn>(Vec3(30, 0, 30));
	coins->countCoinsByLevel[0].values[1] = 1;
	coins->StartGame();
	ASSERT_EQ(live<MoneyCoin>().size(), 1u);
	hub->inGameMoneyCounter = 0.0;
	// Both heroes stand 0.2 from the coin, inside its 0.6 trigger radius.
	heroAt(Vec3(30.2f, 0, 30));
	heroAt(Vec3(29.8f, 0, 30));
	step(5);
	EXPECT_DOUBLE_EQ(hub->inGameMoneyCounter, 45.0);
	EXPECT_TRUE(live<MoneyCoin>().empty());
	EXPECT_EQ(menu->runGoldShown.size(), 1u);
}

TEST_F(PickupsTest, NoUsableCoinPointOrNoCountForTheLevelMeansNoCoins) {
	point<MoneyCoinSpawn>(Vec3(30, 0, 30), 3);
	coins->StartGame();
	EXPECT_TRUE(log().contains(MoneyCoinManager::kNoPlacesLine));
	EXPECT_TRUE(live<MoneyCoin>().empty());

	point<MoneyCoinSpawn>(Vec3(35, 0, 30));
	// Levels index the values directly, so keeping only entry 0 leaves level 1 without a count.
	coins->countCoinsByLevel[0].values.resize(1);
	coins->StartGame();
	EXPECT_TRUE(log().contains("countCoinsByLevel has no entry for world 1 at level 1"));
	EXPECT_TRUE(live<MoneyCoin>().empty());
}

} // namespace
