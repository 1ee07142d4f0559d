/*
 * Checks two helpers of StaticConstants: the position of a value between two ends, and the
 * connection query.
 */
#include "core/data/static_constants.h"

#include "platform/net/network.h"

#include <gtest/gtest.h>

namespace {

TEST(StaticConstantsPercentage, IsUnclampedAndZeroForAnEmptyRange) {
	EXPECT_FLOAT_EQ(StaticConstants::GetPercentageBetweenPoints(150, 100, 200), 0.5f);
	EXPECT_FLOAT_EQ(StaticConstants::GetPercentageBetweenPoints(250, 100, 200), 1.5f);
	EXPECT_FLOAT_EQ(StaticConstants::GetPercentageBetweenPoints(50, 100, 200), -0.5f);
	// Equal ends would give NaN in a progress bar.
	EXPECT_FLOAT_EQ(StaticConstants::GetPercentageBetweenPoints(100, 100, 100), 0.0f);
}

TEST(StaticConstantsInternet, CountsAsConnectedWhileTheGameNeedsNoInternet) {
	// The expectation below holds just while this flag is false; turning it on stops the build
	// here instead of failing at run time.
	static_assert(!StaticConstants::NeedInternetConnection);
	platform::setNetworkReachable(false);
	EXPECT_TRUE(StaticConstants::IsConnectedToInternet());
	// Reachability is global state, so it is put back for later tests.
	platform::setNetworkReachable(true);
}

} // namespace
