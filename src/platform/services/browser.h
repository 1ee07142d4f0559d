#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

class World;

/// The scheme of the application store's own links ("market://details?id=...").
constexpr std::string_view kStoreScheme = "market";

/// Whether `url` may be handed to the system: an http, https or store-scheme address of printable ASCII
/// without spaces, with something after the scheme. Everything else (other schemes, control characters,
/// text that an opener could take for an option) is refused.
bool isOpenableUrl(std::string_view url);

/// Opens addresses in the browser or the store.
class UrlOpener {
public:
	virtual ~UrlOpener() = default;
	/// Hands `url` to the system when isOpenableUrl allows it; false (with a log line) when refused or when
	/// the system could not be asked.
	virtual bool open(std::string_view url) = 0;
};

/// Starts `xdg-open <url>` directly, without a shell, and does not wait for it; with `launch` off it only logs.
class XdgUrlOpener final : public UrlOpener {
public:
	explicit XdgUrlOpener(bool launch) : m_launch(launch) {}
	bool open(std::string_view url) override;

private:
	bool m_launch;
};

/// The world's default opener: XdgUrlOpener, launching when the local services' settings say so.
std::unique_ptr<UrlOpener> makeLocalClient(World& world, std::type_identity<UrlOpener>);

} // namespace platform
