#pragma once

// net/: network reachability and the daytime-protocol client.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A UTC date and time as a daytime-protocol (RFC 867) server of the NIST kind reports it.
struct DaytimeUtc {
	int year = 0;
	int month = 0;
	int day = 0;
	int hour = 0;
	int minute = 0;
	int second = 0;
};

/// One daytime server to ask. Only used when the game's internet-time setting is on (it is off by
/// default, and the device clock is used).
struct DaytimeQuery {
	std::string host;
	std::uint16_t port = 13;
	std::chrono::milliseconds connectTimeout{2000};
	/// For the whole reply, not per read: a server that trickles bytes is cut off as well.
	std::chrono::milliseconds readTimeout{2000};
	/// A NIST reply is about 50 bytes; anything longer than this is refused.
	std::size_t maxReplyBytes = 256;
};

/// Parses a NIST-style reply "\nJJJJJ YY-MM-DD HH:MM:SS TT L H msADV UTC(NIST) *": at least 48
/// characters, "UTC(NIST)" at position 38, the year taken as 2000 + YY. Every field is checked
/// (digits, separators, calendar ranges); nullopt for any other text.
std::optional<DaytimeUtc> parseNistDaytime(std::string_view reply);

/// Connects (TCP), reads the reply until the server closes it, and returns it; nullopt when the
/// host does not resolve or connect, a time-out passes, or the reply is longer than allowed.
/// Blocks the calling thread for at most about connectTimeout + readTimeout (name lookup aside),
/// so the caller runs it off the main thread.
std::optional<std::string> readDaytimeReply(const DaytimeQuery& query);

/// readDaytimeReply, then parseNistDaytime.
std::optional<DaytimeUtc> queryDaytime(const DaytimeQuery& query);

} // namespace platform
