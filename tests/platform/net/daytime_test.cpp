/*
 * Checks the NIST daytime parser on plain strings, then the client that fetches such a reply over
 * TCP. The parser tests alter one good reply at fixed offsets. The client tests that connect use a
 * DaytimeServer, which serves one connection on the loopback address from its own thread, and
 * localQuery, which wraps its port in a query with short time limits. The server already listens
 * when its constructor returns, so a query may connect at once.
 */
#include "platform/net/daytime.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A genuine reply layout: LF, MJD, date, time, DST, leap, health, advance, marker, OTM, CRLF.
const std::string kReply = "\n60390 24-03-15 13:45:07 50 0 0 152.3 UTC(NIST) * \r\n";

TEST(DaytimeParse, ReadsTheUtcFieldsOfANistReply) {
	const auto utc = platform::parseNistDaytime(kReply);
	ASSERT_TRUE(utc.has_value());
	EXPECT_EQ(utc->year, 2024);
	EXPECT_EQ(utc->month, 3);
	EXPECT_EQ(utc->day, 15);
	EXPECT_EQ(utc->hour, 13);
	EXPECT_EQ(utc->minute, 45);
	EXPECT_EQ(utc->second, 7);
}

TEST(DaytimeParse, RefusesRepliesWhoseFieldsDoNotFit) {
	// Overwrites as many characters as the text has, so the length and the other fields' offsets
	// stay put: year at 7, month at 10, hour at 16, minute at 19, second at 22, marker at 38.
	const auto with = [](std::size_t at, std::string_view text) {
		std::string reply = kReply;
		reply.replace(at, text.size(), text);
		return reply;
	};
	// The cut at 47 falls right after the marker, so a reply complete up to there is still
	// refused. In 02-30 the month and the day each fit their own range; only the length of
	// February rules them out.
	const struct {
		const char* name;
		std::string reply;
	} cases[] = {
		{"short", kReply.substr(0, 47)},
		{"no leading line feed", with(0, " ")},
		{"marker moved", with(38, "UTC(USNO)")},
		{"letter in the year", with(7, "2x")},
		{"month 13", with(10, "13")},
		{"30 February", with(10, "02-30")},
		{"hour 24", with(16, "24")},
		{"minute 60", with(19, "60")},
		{"wrong separator", with(18, "-")},
		{"letter in the day number", with(1, "6O390")},
		{"empty", ""},
	};
	for (const auto& c : cases) {
		EXPECT_FALSE(platform::parseNistDaytime(c.reply).has_value()) << c.name;
	}
	// Second 60 has to be accepted, unlike minute 60 above, because UTC inserts leap seconds as
	// 23:59:60.
	EXPECT_EQ(platform::parseNistDaytime(with(22, "60"))->second, 59) << "a leap second reads as :59";
}

// A one-connection server on 127.0.0.1 (ephemeral port) that answers with `reply`, or never
// answers when `silent`, and then closes.
class DaytimeServer {
public:
	DaytimeServer(std::string reply, bool silent) {
		m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = 0;
		EXPECT_EQ(::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
		EXPECT_EQ(::listen(m_listen, 1), 0);
		socklen_t length = sizeof address;
		::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
		m_port = ntohs(address.sin_port);
		m_thread = std::thread([this, reply = std::move(reply), silent] {
			// The wait is bounded so that a test whose client never connects still lets the thread
			// end and the destructor's join return.
			pollfd entry{m_listen, POLLIN, 0};
			if (::poll(&entry, 1, 5000) <= 0) {
				return;
			}
			const int client = ::accept(m_listen, nullptr, nullptr);
			if (client < 0) {
				return;
			}
			if (!silent) {
				::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
			} else {
				// Hold the connection open until the test is done with it.
				while (!m_stop.load()) {
					std::this_thread::sleep_for(10ms);
				}
			}
			::close(client);
		});
	}
	// The flag is set before the join because a silent server loops until it sees it, and the
	// socket is closed after the join because the thread polls and accepts on it.
	~DaytimeServer() {
		m_stop.store(true);
		m_thread.join();
		::close(m_listen);
	}
	std::uint16_t port() const { return m_port; }

private:
	int m_listen = -1;
	std::uint16_t m_port = 0;
	std::atomic<bool> m_stop{false};
	std::thread m_thread;
};

platform::DaytimeQuery localQuery(std::uint16_t port) {
	platform::DaytimeQuery query;
	query.host = "127.0.0.1";
	query.port = port;
	query.connectTimeout = 500ms;
	query.readTimeout = 300ms;
	return query;
}

TEST(DaytimeClient, ReadsAndParsesTheReplyOfALocalServer) {
	DaytimeServer server(kReply, false);
	const auto utc = platform::queryDaytime(localQuery(server.port()));
	ASSERT_TRUE(utc.has_value());
	EXPECT_EQ(utc->year, 2024);
	EXPECT_EQ(utc->second, 7);
}

TEST(DaytimeClient, AMalformedReplyGivesNothing) {
	DaytimeServer server("\nhello there, this is not the time you were looking for\r\n", false);
	const auto query = localQuery(server.port());
	EXPECT_FALSE(platform::queryDaytime(query).has_value());
}

TEST(DaytimeClient, AServerThatNeverAnswersRunsIntoTheReadTimeOut) {
	DaytimeServer server("", true);
	const auto started = std::chrono::steady_clock::now();
	EXPECT_FALSE(platform::readDaytimeReply(localQuery(server.port())).has_value());
	const auto waited = std::chrono::steady_clock::now() - started;
	// The read limit is 300 ms. The lower bound leaves some slack, yet fails if the call gives up
	// at once instead of waiting.
	EXPECT_GE(waited, 250ms);
	EXPECT_LT(waited, 3s);
}

// The 452 bytes begin with a complete good reply, so a client that cut off the surplus and
// returned the rest would fail here.
TEST(DaytimeClient, AReplyLongerThanAllowedIsRefused) {
	DaytimeServer server(kReply + std::string(400, 'x'), false);
	EXPECT_FALSE(platform::readDaytimeReply(localQuery(server.port())).has_value());
}

TEST(DaytimeClient, ANameThatDoesNotResolveGivesNothing) {
	auto query = localQuery(13);
	query.host = "no-such-host.invalid";
	EXPECT_FALSE(platform::queryDaytime(query).has_value());
}

} // namespace
