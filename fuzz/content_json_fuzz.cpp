// Every content JSON reader on arbitrary text, and the readers of the remote records: each reads the
// input as its own file (through the content folder, as the game reads it) or text, and gives its
// values or its defaults with an error line, never a crash. The sound tables resolve their clips
// through the shipped sound list.

#include "core/data/hub_content.h"
#include "core/sound/audio_manager.h"
#include "core/sound/sound_content.h"
#include "core/sound/sound_library.h"
#include "core/sound/sound_manager.h"
#include "fuzz_support.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/physics/layer_table.h"
#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/render/render_style.h"
#include "platform/scene/world.h"
#include "platform/services/local_ads.h"
#include "platform/services/local_services.h"
#include "platform/services/remote_config.h"
#include "platform/storage/files.h"
#include "platform/storage/json_text.h"
#include "platform/ui/text/ui_font.h"
#include "platform/ui/ui_settings.h"
#include "platform/ui/ui_sprite.h"
#include "services/api_infor.h"
#include "services/sdk_settings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The readers' own file names, all standing for the one input file.
constexpr const char* kInput = "fuzz/input.json";
constexpr const char* kReaderFiles[] = {"render/effects.json", "render/world.json", "render/figures.json",
										"render/camera.json"};

fs::path folder;
platform::HeadlessAudioDevice* audio = nullptr;
platform::World* world = nullptr;
SoundManager* sounds = nullptr;
Morvid::AudioManager* kit = nullptr;

// A content folder of its own: the input under every reader's name, the shipped sounds beside it.
void makeContentFolder() {
	const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
	folder = base / ("zg-fuzz-content-" + std::to_string(::getpid()));
	fs::remove_all(folder);
	fs::create_directories(folder / "fuzz");
	fs::create_directories(folder / "render");
	std::ofstream(folder / kInput) << "{}";
	for (const char* file : kReaderFiles) {
		fs::create_symlink(folder / kInput, folder / file);
	}
	fs::create_directory_symlink(fs::path(ZG_CONTENT_DIR) / "sounds", folder / "sounds");
	platform::setContentFolder(folder);
}

template <class T> T& inactive(const char* name) {
	platform::GameObject& object = world->createObject(name);
	object.setActive(false);
	return object.addComponent<T>();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::quietLogs();
	makeContentFolder();
	std::atexit([] { fs::remove_all(folder); });
	// Live for the whole run: the sound managers resolve clips through the device.
	audio = new platform::HeadlessAudioDevice();
	world = new platform::World();
	sounds = &inactive<SoundManager>("SoundManager");
	kit = &inactive<Morvid::AudioManager>("AudioManager");
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string_view text = fuzz::text(data, size);
	{
		std::ofstream out(folder / kInput, std::ios::binary | std::ios::trunc);
		out.write(text.data(), static_cast<std::streamsize>(text.size()));
	}
	const auto json = platform::parseJson(text);
	if (json.value) {
		platform::readFontList(*json.value);
		platform::readUiSettings(*json.value);
	}
	platform::SpriteLibrary::load(kInput);
	platform::EffectLibrary::load();
	platform::loadRenderStyle();
	platform::loadCameraSettings();
	platform::LayerTable::fromJson(text, kInput);
	SoundLibrary::load(kInput);
	// The sound tables read the shipped sound list before their own file: only worth it for an object.
	if (json.value && json.value->is_object()) {
		loadSoundManagerContent(*sounds, kInput);
		loadAudioManagerContent(*kit, kInput);
	}
	readHubContent(text);
	loadSdkSettings(kInput, {});
	platform::readLocalAdSettings(kInput);
	platform::readLocalServiceSettings(kInput);
	ApiInfor::FromJson(text);
	platform::parseRemoteConfigFile(text);
	return 0;
}
