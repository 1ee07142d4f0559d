#pragma once

#include "core/common/singleton_component.h"
#include "services/service_links.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Text;
}

/// The toast: a short message over everything. Show may be called from any thread: the message is
/// queued to the main thread, which shows the panel and restarts its clip; the clip's end hides it
/// again (HideToast).
class ToastMgr : public SingletonComponent<ToastMgr>, public ToastLink {
public:
	static constexpr std::string_view kTypeName = "ToastMgr";
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void awake() override { SingletonComponent<ToastMgr>::awake(); }

	/// Queues `message`; `callback` is kept for callers that pass one and never run.
	void Show(const std::string& message, std::function<void()> callback);
	void Show(const std::string& message) override { Show(message, {}); }

	platform::Ref<platform::Text> toastText;
	platform::Ref<platform::GameObject> panel;
	/// The panel's clip that shows the message and ends hidden.
	std::string clip = "Toast";
	/// A callback slot that nothing reads.
	std::function<void()> callBackSponsor;

private:
	void showNow(const std::string& message);
};

/// Hides its own object; the toast's clip ends with it.
class HideToast : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	/// Hides the object when a clip of the ClipPlayer on it ends.
	void awake() override;
	void DeActive();
};
