#include "core/sound/audio_manager.h"
#include "core/sound/sound_content.h"
#include "core/sound/sound_manager.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"

#include <string>

// Both managers take their clips from their own content table, named by the scene and read before they wake.

namespace {

const platform::RegisterKind<SoundManager>
	kSoundManager("SoundManager",
				  {platform::custom<SoundManager, std::string>("content", [](SoundManager& manager, std::string file) {
					  loadSoundManagerContent(manager, file);
				  })});

const platform::RegisterKind<Morvid::AudioManager>
	kAudioManager("Morvid.AudioManager",
				  {platform::custom<Morvid::AudioManager, std::string>("content", [](Morvid::AudioManager& manager,
																					 std::string file) {
					  loadAudioManagerContent(manager, file);
				  })});

// The options' switches.
const platform::RegisterCalls<SoundManager> kSoundManagerCalls("SoundManager",
															   {platform::call("MuteMusic", &SoundManager::MuteMusic),
																platform::call("MuteSound", &SoundManager::MuteSound)});

} // namespace
