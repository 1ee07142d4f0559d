#pragma once

#include "platform/scene/object.h"
#include "services/service_links.h"

#include <memory>

/// The cover shown while an advert is prepared: its own object, full screen above the menus, taking
/// every press while it is up.
class LoadingCover : public platform::Component, public LoadingCoverLink {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void SetLoadingCoverShown(bool shown) override;
};
