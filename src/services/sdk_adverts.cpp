#include "services/ad_network_manager.h"
#include "services/sdk.h"

// The advert operations of the hub: the only way the rest of the game shows adverts.

void SDK::ShowReward(std::function<void(bool)> callBack) {
	if (!AdNetwork) {
		// No ad layer (not started yet, or the remote settings could not start): the request is dropped.
		return;
	}
	if (IsEditor()) {
		if (callBack) {
			callBack(true);
		}
		return;
	}
	_onRewardSuccess = std::move(callBack);
	SetLoadingShown(true);
	AdNetwork->ShowReward([hub = platform::Ref<SDK>(this)](bool success) {
		if (SDK* live = hub.get()) {
			live->CallbackRewardVideo(success);
		}
	});
}

void SDK::CallbackRewardVideo(bool success) {
	SetLoadingShown(false);
	// Once: the stored callback is taken before it runs.
	if (auto callback = std::exchange(_onRewardSuccess, nullptr)) {
		callback(success);
	}
}

void SDK::ShowInter(std::function<void(bool)> onClosed) {
	if (!AdNetwork || IsEditor()) {
		if (onClosed) {
			onClosed(false);
		}
		return;
	}
	AdNetwork->ShowInterstitial(std::move(onClosed));
}

void SDK::ShowBanner() {
	IsBannerShowing = true;
	if (AdNetwork) {
		AdNetwork->ShowBanner();
	}
}

void SDK::HideBanner() {
	IsBannerShowing = false;
	if (AdNetwork) {
		AdNetwork->HideBanner();
	}
}

void SDK::ShowLoading(std::function<void()> onClosed) {
	SetLoadingShown(true);
	const ::ApiInfor& record = ApiInfor ? *ApiInfor : AndroidApiInfor;
	RunAfterRealSeconds(static_cast<float>(record.TimeLoading),
						[hub = platform::Ref<SDK>(this), onClosed = std::move(onClosed)] {
							if (SDK* live = hub.get()) {
								live->SetLoadingShown(false);
							}
							if (onClosed) {
								onClosed();
							}
						});
}

bool SDK::IsRewardLoaded() {
	if (IsEditor()) {
		return true;
	}
	return AdNetwork && AdNetwork->IsRewardLoaded();
}
