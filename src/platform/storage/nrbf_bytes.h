#pragma once

// The byte level of the MS-NRBF format, shared by its readers and writers: little-endian numbers
// and the 7-bit variable-length prefix of strings.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::nrbf {

/// Why a read of bytes stopped.
enum class ByteError { Truncated, BadLength, TooLong };

/// Reads the format's primitives front to back from a span. A problem calls `fail(error, length)`
/// (the string length for TooLong), which must not return.
template <class Fail> class ByteCursor {
public:
	ByteCursor(std::span<const std::uint8_t> bytes, Fail fail) : m_bytes(bytes), m_fail(fail) {}

	std::size_t position() const { return m_pos; }
	std::size_t left() const { return m_bytes.size() - m_pos; }
	std::span<const std::uint8_t> bytes() const { return m_bytes; }

	void need(std::size_t count) const {
		if (left() < count) {
			m_fail(ByteError::Truncated, 0);
		}
	}
	void skip(std::size_t count) {
		need(count);
		m_pos += count;
	}
	std::uint64_t little(std::size_t count) {
		need(count);
		std::uint64_t value = 0;
		for (std::size_t i = 0; i < count; ++i) {
			value |= std::uint64_t{m_bytes[m_pos + i]} << (8 * i);
		}
		m_pos += count;
		return value;
	}
	std::uint8_t u8() {
		need(1);
		return m_bytes[m_pos++];
	}
	std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
	std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

	/// A length-prefixed string of at most `maxBytes`, as a view into the bytes.
	std::string_view lengthPrefixed(std::size_t maxBytes) {
		std::uint32_t length = 0;
		for (int i = 0;; ++i) {
			const auto byte = u8();
			// Five bytes carry 31 bits: the last may use only its low three.
			if (i == 4 && byte > 0x07) {
				m_fail(ByteError::BadLength, 0);
			}
			length |= std::uint32_t{byte & 0x7Fu} << (7 * i);
			if ((byte & 0x80u) == 0) {
				break;
			}
			if (i == 4) {
				m_fail(ByteError::BadLength, 0);
			}
		}
		if (length > maxBytes) {
			m_fail(ByteError::TooLong, length);
		}
		need(length);
		const std::string_view text(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
		m_pos += length;
		return text;
	}

private:
	std::span<const std::uint8_t> m_bytes;
	std::size_t m_pos = 0;
	Fail m_fail;
};

/// The most bytes a length prefix takes.
constexpr std::size_t kMaxLengthPrefix = 5;

/// Writes `length` as the 7-bit variable-length prefix into `out` (room for kMaxLengthPrefix bytes);
/// returns how many bytes it took.
inline std::size_t writeLengthPrefix(std::uint32_t length, std::uint8_t* out) {
	std::size_t count = 0;
	do {
		const auto low = static_cast<std::uint8_t>(length & 0x7Fu);
		length >>= 7;
		out[count++] = length != 0 ? static_cast<std::uint8_t>(low | 0x80u) : low;
	} while (length != 0);
	return count;
}

} // namespace platform::nrbf
