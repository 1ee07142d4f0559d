#include "core/sound/sound_field.h"

const SoundLibrary* contentSounds() {
	// Content is read once per program, as the scene and template files are.
	static const std::optional<SoundLibrary> library = SoundLibrary::load();
	return library ? &*library : nullptr;
}
