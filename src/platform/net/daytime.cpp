/*
 * Asks a time server over TCP for its one-line text reply and turns it into a checked UTC date and
 * time. queryDaytime chains the two halves: readDaytimeReply resolves the host, tries its
 * addresses in turn and reads until the server closes, then parseNistDaytime checks the text at
 * fixed positions. The sockets are non-blocking, so waiting on them goes through poll, and
 * connecting and reading have separate deadlines. Failures come back as nullopt without a log line
 * or a reason.
 */
#include "platform/net/daytime.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Owns one descriptor and closes it on every way out of a pass through the loop in
// readDaytimeReply, `continue` and `break` included. Copying is deleted because two owners would
// close the same descriptor twice.
class Socket {
public:
	explicit Socket(int fd) : m_fd(fd) {}
	Socket(const Socket&) = delete;
	Socket& operator=(const Socket&) = delete;
	~Socket() {
		if (m_fd >= 0) {
			::close(m_fd);
		}
	}
	int fd() const { return m_fd; }

private:
	int m_fd;
};

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever". Fractions are dropped:
// 1.9 ms left gives 1.
int millisecondsLeft(Clock::time_point deadline) {
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
	return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on `fd` until the deadline; false on time-out or error.
bool waitFor(int fd, short events, Clock::time_point deadline) {
	while (true) {
		pollfd entry{fd, events, 0};
		const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
		// Also reached for POLLERR and POLLHUP, which poll reports unasked; the callers then learn
		// of the error from getsockopt or recv.
		if (ready > 0) {
			return true;
		}
		// A signal ends poll with EINTR. The loop then waits again with the time left worked out
		// anew from the fixed deadline, so signals cannot stretch the wait.
		if (ready == 0 || errno != EINTR) {
			return false;
		}
	}
}

bool connectWithin(int fd, const addrinfo& address, Clock::time_point deadline) {
	if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) {
		return true;
	}
	if (errno != EINPROGRESS) {
		return false;
	}
	if (!waitFor(fd, POLLOUT, deadline)) {
		return false;
	}
	// Writable means just that the attempt has ended; SO_ERROR tells how, with 0 for a connection
	// made.
	int error = 0;
	socklen_t length = sizeof error;
	return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

std::optional<std::string> readAll(int fd, std::size_t maxBytes, Clock::time_point deadline) {
	std::string reply;
	char buffer[128];
	while (true) {
		if (!waitFor(fd, POLLIN, deadline)) {
			return std::nullopt;
		}
		const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
		if (got == 0) {
			return reply;
		}
		if (got < 0) {
			// A socket reported readable can still have nothing to give, so these cases go back to
			// poll, still under the same deadline.
			if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
				continue;
			}
			return std::nullopt;
		}
		reply.append(buffer, static_cast<std::size_t>(got));
		// Checked after the append, so the string can pass the limit by at most one buffer, 128
		// bytes, before it is refused; exactly maxBytes is accepted.
		if (reply.size() > maxBytes) {
			return std::nullopt;
		}
	}
}

// The number in text[at .. at + width), digits only.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t width) {
	// The caller must have checked that at + width lies inside the text. "07" gives 0 * 10 + 0 =
	// 0, then 0 * 10 + 7 = 7.
	int value = 0;
	for (std::size_t i = at; i < at + width; ++i) {
		if (text[i] < '0' || text[i] > '9') {
			return std::nullopt;
		}
		value = value * 10 + (text[i] - '0');
	}
	return value;
}

bool isLeapYear(int year) {
	return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

std::optional<DaytimeUtc> parseNistDaytime(std::string_view reply) {
	constexpr std::size_t kMinLength = 48;
	constexpr std::string_view kMarker = "UTC(NIST)";
	constexpr std::size_t kMarkerAt = 38;
	// The length test comes first: the fixed positions read here and below go up to 46, the last
	// character of the marker.
	if (reply.size() < kMinLength || reply[0] != '\n' || reply.substr(kMarkerAt, kMarker.size()) != kMarker) {
		return std::nullopt;
	}
	// Separators of "JJJJJ YY-MM-DD HH:MM:SS".
	constexpr std::pair<std::size_t, char> kSeparators[] = {{6, ' '},  {9, '-'},  {12, '-'}, {15, ' '},
															{18, ':'}, {21, ':'}, {24, ' '}};
	for (const auto& [at, separator] : kSeparators) {
		if (reply[at] != separator) {
			return std::nullopt;
		}
	}
	const auto julianDay = digitsAt(reply, 1, 5);
	const auto year = digitsAt(reply, 7, 2);
	const auto month = digitsAt(reply, 10, 2);
	const auto day = digitsAt(reply, 13, 2);
	const auto hour = digitsAt(reply, 16, 2);
	const auto minute = digitsAt(reply, 19, 2);
	const auto second = digitsAt(reply, 22, 2);
	if (!julianDay || !year || !month || !day || !hour || !minute || !second) {
		return std::nullopt;
	}
	DaytimeUtc utc{2000 + *year, *month, *day, *hour, *minute, *second};
	constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	// The month must be in range before it indexes kDaysInMonth. Lower bounds are needed for month
	// and day alone, since digitsAt gives no negative numbers and 0 is a valid hour, minute or
	// second.
	if (utc.month < 1 || utc.month > 12 || utc.hour > 23 || utc.minute > 59 || utc.second > 60) {
		return std::nullopt;
	}
	// February 2024 gives 28 + 1 = 29 days, February 2023 gives 28, so 23-02-29 is refused.
	const int monthDays = kDaysInMonth[utc.month - 1] + (utc.month == 2 && isLeapYear(utc.year) ? 1 : 0);
	if (utc.day < 1 || utc.day > monthDays) {
		return std::nullopt;
	}
	// A leap second is read as the last second of its minute.
	if (utc.second == 60) {
		utc.second = 59;
	}
	return utc;
}

std::optional<std::string> readDaytimeReply(const DaytimeQuery& query) {
	addrinfo hints{};
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* found = nullptr;
	const std::string port = std::to_string(query.port);
	if (::getaddrinfo(query.host.c_str(), port.c_str(), &hints, &found) != 0) {
		return std::nullopt;
	}
	std::optional<std::string> reply;
	// The first address that connects decides the result: when reading from it fails, the later
	// addresses are not tried.
	for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
		// SOCK_NONBLOCK makes connect return at once, which is what lets connectWithin keep a
		// deadline; SOCK_CLOEXEC keeps the descriptor out of programs this process starts.
		Socket socket(
			::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol));
		if (socket.fd() < 0) {
			continue;
		}
		if (!connectWithin(socket.fd(), *address, Clock::now() + query.connectTimeout)) {
			continue;
		}
		reply = readAll(socket.fd(), query.maxReplyBytes, Clock::now() + query.readTimeout);
		break;
	}
	::freeaddrinfo(found);
	return reply;
}

std::optional<DaytimeUtc> queryDaytime(const DaytimeQuery& query) {
	const auto reply = readDaytimeReply(query);
	if (!reply) {
		return std::nullopt;
	}
	return parseNistDaytime(*reply);
}

} // namespace platform
