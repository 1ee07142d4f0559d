#pragma once

#include "platform/scene/object.h"

#include <memory>
#include <string>

/// The settings button of the home screen and the more-games button.
class HomeSetting : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	/// Plays "button" and shows the page "SettingPage".
	void SettingClick();
};

/// Opens the store page of another game of the publisher.
class UpdateGames : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	/// Opens "market://details?id=" + androidPackage.
	void OnPressMoreGameButton();

	/// The store package id (a setting).
	std::string androidPackage;
	/// Kept for content; not read.
	std::string iosAppID;
};
