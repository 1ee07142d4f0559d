#pragma once

/// Where the menu shows the music and sound switches. The menu controller implements it on its
/// component; SoundManager finds it in the loaded scenes each time it has something to show.
class SoundToggleDisplay {
public:
	virtual ~SoundToggleDisplay() = default;
	/// Shows the music switch: the "off" picture when `muted`.
	virtual void SetMusic(bool muted) = 0;
	/// Shows the sound switch: the "off" picture when `muted`.
	virtual void SetSound(bool muted) = 0;
};
