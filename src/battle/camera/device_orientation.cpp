#include "battle/camera/device_orientation.h"

DeviceOrientation orientationOfWindow(platform::Vec2 sizePixels) {
	if (sizePixels.x <= 0.0f || sizePixels.y <= 0.0f) {
		return DeviceOrientation::Unknown;
	}
	return sizePixels.x > sizePixels.y ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
}

bool isLandscape(DeviceOrientation orientation) {
	return orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight;
}

bool isPortrait(DeviceOrientation orientation) {
	return orientation == DeviceOrientation::Portrait || orientation == DeviceOrientation::PortraitUpsideDown;
}
