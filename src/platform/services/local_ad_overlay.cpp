/*
 * Builds the full-screen test advert and the test banner from ordinary UI objects, and runs the
 * full-screen one until it closes. openLocalAdOverlay creates the canvas, fills in the
 * LocalAdOverlay component and wires its buttons to close and visit; from then on update counts
 * down frame by frame. Everything that happens goes to the caller through the report callback. The
 * banner has no countdown or close step and only reports clicks.
 */
#include "platform/services/local_ad_overlay.h"

#include "platform/scene/world.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

Text& addLabel(World& world, RectTransform& parent, std::string name, Vec2 size, const std::string& text, int fontSize,
			   const Colour& colour) {
	RectTransform& rect = createUiObject(world, std::move(name), parent, size);
	Text& label = rect.gameObject().addComponent<Text>();
	label.setText(text);
	label.setFontSize(fontSize);
	label.setAlignment(TextAnchor::MiddleCentre);
	label.setColour(colour);
	// The texts are the stand-in's own; nothing typed or sent ends up here, so no colour tags are read.
	label.setRichText(false);
	// A button's label is as large as the button, so it must let pointer hits through to the
	// button beneath it.
	label.setRaycastTarget(false);
	return label;
}

/// A button with a label, anchored at `anchor` of its parent with its pivot there too.
Button& addButton(World& world, RectTransform& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size,
				  const LocalAdLook& look, const std::string& text, std::function<void()> onClick) {
	RectTransform& rect = createUiObject(world, std::move(name), parent, size);
	rect.setAnchors(anchor, anchor);
	rect.setPivot(anchor);
	// The offset runs from the anchor to the same point of the button: with anchor (1, 1) and
	// offset (-20, -20) the button's top right corner sits 20 units inside the parent's.
	rect.setAnchoredPosition(offset);
	rect.gameObject().addComponent<Image>().setColour(look.buttonColour);
	Button& button = rect.gameObject().addComponent<Button>();
	button.onClick().addListener(std::move(onClick));
	addLabel(world, rect, "Label", size, text, look.textFontSize, look.textColour);
	return button;
}

void stretch(RectTransform& rect) {
	rect.setAnchors(Vec2(0.0f), Vec2(1.0f));
	rect.setSizeDelta(Vec2(0.0f));
}

} // namespace

void LocalAdOverlay::update() {
	if (m_closed) {
		return;
	}
	// Tested before the countdown, so a skipped video earns nothing even when its reward time is
	// zero.
	if (outcome == LocalAdOutcome::Skipped) {
		close();
		return;
	}
	secondsLeft = std::max(0.0f, secondsLeft - world().time().unscaledDeltaTime());
	// m_earned is set before reporting, so the reward is reported once although this condition
	// stays true on later frames. Interstitials count down too but never earn.
	if (secondsLeft <= 0.0f && rewarded && !m_earned) {
		m_earned = true;
		if (report) {
			report(AdEventKind::EarnedReward);
		}
	}
	showCountdown();
	// Comes after the reward step, so on a rewarded video EarnedReward is reported ahead of Closed
	// within the same update.
	if (secondsLeft <= 0.0f && outcome == LocalAdOutcome::Earned) {
		close();
	}
}

void LocalAdOverlay::showCountdown() {
	Text* label = m_countdown.get();
	// Interstitials keep the empty text they were built with.
	if (label == nullptr || !rewarded) {
		return;
	}
	if (m_earned) {
		label->setText(rewardReadyText);
		return;
	}
	std::string text = countdownText;
	if (const auto at = text.find("{0}"); at != std::string::npos) {
		// Rounding up shows 4.2 seconds as 5 and 0.3 as 1. Only the first "{0}" is replaced; a
		// text without one is shown as it stands.
		text.replace(at, 3, std::to_string(static_cast<int>(std::ceil(secondsLeft))));
	}
	label->setText(std::move(text));
}

void LocalAdOverlay::close() {
	if (m_closed) {
		return;
	}
	// Set before report runs, so a callback that leads back into close returns at once and Closed
	// is reported a single time.
	m_closed = true;
	if (report) {
		report(AdEventKind::Closed);
	}
	world().destroy(gameObject());
}

void LocalAdOverlay::visit() {
	if (!m_closed && report) {
		report(AdEventKind::LeftApplication);
	}
}

GameObject& openLocalAdOverlay(World& world, const LocalAdLook& look, bool rewarded, LocalAdOutcome outcome,
							   float rewardSeconds, std::function<void(AdEventKind)> report) {
	Canvas& canvas = createCanvas(world, "TestAdvert", look.overlaySortingOrder);
	GameObject& root = canvas.gameObject();
	world.keepAcrossScenes(root);
	root.addComponent<ModalBlocker>();
	RectTransform& rootRect = rectOf(root);

	RectTransform& backdrop = createUiObject(world, "Backdrop", rootRect);
	stretch(backdrop);
	backdrop.gameObject().addComponent<Image>().setColour(look.backdrop);

	const float width = kCanvasReferenceSize.x - 2.0f * look.margin;
	Text& title = addLabel(world, rootRect, "Title", Vec2(width, 2.0f * look.titleFontSize),
						   rewarded ? look.rewardedTitle : look.interstitialTitle, look.titleFontSize, look.textColour);
	// Raises the title four font sizes above the centre, where the countdown stays.
	rectOf(title.gameObject()).setAnchoredPosition(Vec2(0.0f, 4.0f * look.titleFontSize));
	Text& countdown = addLabel(world, rootRect, "Countdown", Vec2(width, 2.0f * look.textFontSize), "",
							   look.textFontSize, look.textColour);

	LocalAdOverlay& overlay = root.addComponent<LocalAdOverlay>();
	overlay.report = std::move(report);
	overlay.rewarded = rewarded;
	overlay.outcome = outcome;
	overlay.secondsLeft = rewardSeconds;
	overlay.countdownText = look.countdownText;
	overlay.rewardReadyText = look.rewardReadyText;
	// The label must be assigned before showCountdown, which does nothing without it; the call
	// then fills in the text before the first update.
	overlay.m_countdown = &countdown;
	overlay.showCountdown();

	// The buttons keep this handle rather than a pointer, so a click that arrives after the
	// overlay is gone finds null and does nothing.
	const Ref<LocalAdOverlay> handle(&overlay);
	addButton(world, rootRect, "CloseButton", Vec2(1.0f), Vec2(-look.margin), look.closeButtonSize, look,
			  look.closeLabel, [handle] {
				  if (LocalAdOverlay* live = handle.get()) {
					  live->close();
				  }
			  });
	// Following the advertiser is reported for interstitials only; the network has no such step for videos.
	if (!rewarded) {
		addButton(world, rootRect, "VisitButton", Vec2(0.5f, 0.0f), Vec2(0.0f, 3.0f * look.margin),
				  look.visitButtonSize, look, look.visitLabel, [handle] {
					  if (LocalAdOverlay* live = handle.get()) {
						  live->visit();
					  }
				  });
	}
	return root;
}

// The banner is kept across scenes and has no way to close itself, so it stays until the caller
// destroys the returned object.
GameObject& createLocalBanner(World& world, const LocalAdLook& look, std::function<void(AdEventKind)> report) {
	Canvas& canvas = createCanvas(world, "TestBanner", look.bannerSortingOrder);
	GameObject& root = canvas.gameObject();
	world.keepAcrossScenes(root);
	RectTransform& rootRect = rectOf(root);
	Button& banner = addButton(world, rootRect, "Banner", Vec2(1.0f), Vec2(0.0f), look.bannerSize, look,
							   look.bannerLabel, [report = std::move(report)] {
								   if (report) {
									   report(AdEventKind::LeftApplication);
								   }
							   });
	// addButton has already painted the image in the ordinary button colour; this replaces it.
	banner.gameObject().getComponent<Image>()->setColour(look.bannerColour);
	return root;
}

} // namespace platform
