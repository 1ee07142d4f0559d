#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the service hub asks of objects that the menus build. Each interface is implemented by one
// component of the menus (named beside it) and found in the loaded scenes; while none exists the hub
// logs what it would have shown and goes on.

/// The toast panel (ToastMgr): a short message over the game.
class ToastLink {
public:
	virtual ~ToastLink() = default;
	/// Queues `message` to the main thread and shows it in the panel (ToastMgr.Show).
	virtual void Show(const std::string& message) = 0;
};

/// The loading cover shown while an advert is prepared (the hub's loadingObj): full screen, above the
/// menus, taking every press.
class LoadingCoverLink {
public:
	virtual ~LoadingCoverLink() = default;
	virtual void SetLoadingCoverShown(bool shown) = 0;
};

/// The in-game two-button dialog (Dialog.OpenDialog).
class DialogLink {
public:
	virtual ~DialogLink() = default;
	/// Shows the dialog; YES runs `okAction`, NO and close run `cancelAction` (either may be empty), each
	/// after the dialog has closed.
	virtual void OpenDialog(const std::string& title, const std::string& message, const std::string& noLabel,
							const std::string& yesLabel, std::function<void()> okAction,
							std::function<void()> cancelAction) = 0;
};

/// The toast through the toast panel, or a log line while there is none.
void ShowServiceToast(std::string_view message);
/// The two-button dialog, or a log line (and no action) while there is none.
void OpenServiceDialog(const std::string& title, const std::string& message, const std::string& noLabel,
					   const std::string& yesLabel, std::function<void()> okAction, std::function<void()> cancelAction);
