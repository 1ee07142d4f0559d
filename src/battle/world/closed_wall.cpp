/*
 * Runs a wall that blocks the way until the player's level is high enough. On start it compares
 * the level, removes its object if the level suffices, and fills in the localised text with the
 * required level.
 */
#include "battle/world/closed_wall.h"

#include "core/data/data_loader.h"
#include "core/language/language_manager.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <cctype>

namespace {

using platform::field;

const platform::RegisterKind<ClosedWall> kClosedWall("ClosedWall",
													 {
														 field("levelText", &ClosedWall::levelText),
														 field("canvasRect", &ClosedWall::canvasRect),
														 field("levelRequired", &ClosedWall::levelRequired),
														 field("rotateTextRuntime", &ClosedWall::rotateTextRuntime),
													 });

/// How far the text holder leans back to face the camera, degrees about x.
constexpr float kTextTiltDegrees = 75.0f;

// The cast comes first because isalnum is undefined for negative char values. Bytes from 0x80 up,
// as in UTF-8 letters outside ASCII, do not count as word characters.
bool isWordCharacter(char c) {
	const auto u = static_cast<unsigned char>(c);
	return u < 0x80 && std::isalnum(u) != 0;
}

} // namespace

// With value "5", "Reach x, max" becomes "Reach 5, max". Neighbours are read from `text`, not from
// `out`, so an inserted value cannot affect later matches.
std::string replaceStandaloneX(std::string_view text, std::string_view value) {
	std::string out;
	for (std::size_t i = 0; i < text.size(); ++i) {
		const bool standalone = text[i] == 'x' && (i == 0 || !isWordCharacter(text[i - 1])) &&
								(i + 1 == text.size() || !isWordCharacter(text[i + 1]));
		if (standalone) {
			out += value;
		} else {
			out += text[i];
		}
	}
	return out;
}

void ClosedWall::start() {
	const DataLoader* hub = DataLoader::Instance();
	// Without a DataLoader the player counts as level 1, which already removes a wall that has the
	// default levelRequired.
	Check(hub != nullptr ? hub->GetCurrentPlayerLevel() : 1);
	meshRenderer = levelText;
	UpdateText();
	if (platform::Transform* holder = canvasRect.get(); holder != nullptr && rotateTextRuntime) {
		holder->setLocalRotation(platform::kIdentityRotation);
		holder->setLocalRotation(platform::fromEulerDegrees({kTextTiltDegrees, 0.0f, 0.0f}));
	}
}

void ClosedWall::Check(std::int32_t playerLevel) {
	if (playerLevel >= levelRequired) {
		platform::destroy(gameObject());
	}
}

void ClosedWall::UpdateText() {
	platform::TextMesh* text = levelText.get();
	if (text == nullptr) {
		return;
	}
	const LanguageManager* language = LanguageManager::instance.get();
	if (language == nullptr) {
		return;
	}
	const std::string line = language->GetLocalizedText(LanguageKeysEnum::Reach_x_Level_to_Unlock);
	text->text = replaceStandaloneX(line, std::to_string(levelRequired));
	text->font = LanguageManager::currentLanguage.font;
}
