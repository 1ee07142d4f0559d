#pragma once

#include "platform/base/math.h"

/// How the device is held. The desktop has no sensor: the window's shape stands in for it (wider than
/// high is landscape), so the face-up, face-down and upside-down kinds come only from tests.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

/// The orientation a window of `sizePixels` stands for.
DeviceOrientation orientationOfWindow(platform::Vec2 sizePixels);

bool isLandscape(DeviceOrientation orientation);
bool isPortrait(DeviceOrientation orientation);
