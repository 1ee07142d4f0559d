#include "platform/ui/text/ui_font.h"

#include "platform/base/log.h"
#include "platform/storage/content_json.h"

#include <SDL2/SDL_ttf.h>

#include <map>
#include <set>
#include <utility>

namespace platform {

namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
/// Open font faces kept before the cache is emptied (each size of each file is one face).
constexpr std::size_t kMaxOpenFaces = 96;

const FontList& fontTable() {
	static const FontList table = [] {
		const auto json = loadContentJson("ui/fonts.json");
		return json ? readFontList(*json) : FontList{kFallbackFont, {}};
	}();
	return table;
}

class TtfMeasurer final : public TextMeasurer {
public:
	float width(const std::string& fontPath, int size, std::string_view text) override {
		TTF_Font* font = face(fontPath, size);
		if (font == nullptr || text.empty()) {
			return 0.0f;
		}
		int w = 0;
		int h = 0;
		const std::string copy(text);
		if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) {
			return 0.0f;
		}
		return static_cast<float>(w);
	}

	float lineHeight(const std::string& fontPath, int size) override {
		TTF_Font* font = face(fontPath, size);
		return font == nullptr ? static_cast<float>(size) : static_cast<float>(TTF_FontLineSkip(font));
	}

private:
	TTF_Font* face(const std::string& path, int size) {
		size = std::max(size, 1);
		const auto key = std::make_pair(path, size);
		if (const auto it = m_faces.find(key); it != m_faces.end()) {
			return it->second;
		}
		// A start of its own: the library is counted, and a renderer that goes (its TTF_Quit) must not shut
		// it down under the faces kept here.
		if (!m_started) {
			if (TTF_Init() != 0) {
				logError(std::string("cannot start the font library: ") + TTF_GetError());
				return nullptr;
			}
			m_started = true;
		}
		if (m_faces.size() >= kMaxOpenFaces) {
			for (auto& [k, font] : m_faces) {
				TTF_CloseFont(font);
			}
			m_faces.clear();
		}
		TTF_Font* font = TTF_OpenFont(path.c_str(), size);
		if (font == nullptr) {
			if (m_reported.insert(path).second) {
				logError("cannot open font " + path + "; using the default font");
			}
			if (path != defaultFontPath()) {
				return face(defaultFontPath(), size);
			}
			return nullptr;
		}
		m_faces.emplace(key, font);
		return font;
	}

	std::map<std::pair<std::string, int>, TTF_Font*> m_faces;
	std::set<std::string> m_reported;
	bool m_started = false;
};

} // namespace

FontList readFontList(const nlohmann::json& json) {
	FontList list{kFallbackFont, {}};
	if (!json.is_object()) {
		return list;
	}
	ContentReader reader(json, "ui/fonts.json");
	reader.read("default", list.defaultFont);
	if (!reader.ok()) {
		list.defaultFont = kFallbackFont;
	}
	if (const auto* languages = reader.child("languages"); languages != nullptr && languages->is_object()) {
		for (const auto& [name, path] : languages->items()) {
			if (path.is_string()) {
				list.byLanguage.emplace(name, path.get<std::string>());
			}
		}
	}
	return list;
}

TextMeasurer& textMeasurer() {
	// Never destroyed: fonts must not be closed after the font library has shut down at exit.
	static TtfMeasurer* measurer = new TtfMeasurer();
	return *measurer;
}

const std::string& defaultFontPath() {
	return fontTable().defaultFont;
}

std::string fontForLanguage(std::string_view language) {
	const FontList& table = fontTable();
	const auto it = table.byLanguage.find(language);
	return it == table.byLanguage.end() ? table.defaultFont : it->second;
}

} // namespace platform
