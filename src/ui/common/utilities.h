#pragma once

/// Small questions the screens ask of the device.
class Utilities {
public:
	/// Whether the network is reachable (through a local network or a carrier's).
	static bool IsInternetAvailable();
};
