/*
 * Sets its object to startScale when it is enabled, then leaves the growth to 1 to a tween.
 */
#include "ui/widgets/text_scaler.h"

#include "platform/animation/tween.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;

const platform::RegisterKind<TextScaler> kTextScaler("TextScaler", {
																	   field("startScale", &TextScaler::startScale),
																	   field("seconds", &TextScaler::seconds),
																   });

} // namespace

void TextScaler::onEnable() {
	// z is carried through both scales, so the pop changes x and y alone.
	const float z = transform().localScale().z;
	transform().setLocalScale(platform::Vec3(startScale, startScale, z));
	platform::tweenScale(transform(), platform::Vec3(1.0f, 1.0f, z), seconds);
}
