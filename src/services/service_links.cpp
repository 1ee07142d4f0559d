/*
 * Sends a toast or a two-button dialog to the scene object that implements the link, looked up
 * anew on each call, and writes a log line when none is found.
 */
#include "services/service_links.h"

#include "core/common/link_ref.h"
#include "platform/base/log.h"

void ShowServiceToast(std::string_view message) {
	if (ToastLink* toast = findLink<ToastLink>()) {
		toast->Show(std::string(message));
		return;
	}
	platform::logInfo("toast (no toast panel): " + std::string(message));
}

void OpenServiceDialog(const std::string& title, const std::string& message, const std::string& noLabel,
					   const std::string& yesLabel, std::function<void()> okAction,
					   std::function<void()> cancelAction) {
	if (DialogLink* dialog = findLink<DialogLink>()) {
		dialog->OpenDialog(title, message, noLabel, yesLabel, std::move(okAction), std::move(cancelAction));
		return;
	}
	// Neither action runs on this path, so a caller must not depend on an answer.
	platform::logInfo("dialog (no dialog): " + title + ": " + message);
}
