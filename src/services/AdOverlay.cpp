#include "services/AdOverlay.h"

#include <cmath>
#include <cstdio>

#include "platform/services/LocalAdNetwork.h"
#include "platform/services/SdkServices.h"
#include "platform/ui/Canvas.h"
#include "services/AdsManager.h"

namespace ty {

void AdOverlay::Awake() { instance.Claim(*this); }

void AdOverlay::VisitRefs(RefRemapper& r) {
    r(fullScreen);
    r(countdownText);
    r(countdownBar);
    r(closeButton);
    r(cards);
    r(banner);
    r(bannerBackground);
    r(bannerCards);
}

LocalAdNetwork* AdOverlay::Network() const {
    SdkServices* s = SdkServices::Of(engine());
    return s ? dynamic_cast<LocalAdNetwork*>(s->ads()) : nullptr;
}

void AdOverlay::ShowOne(std::vector<Ref<GameObject>>& list, int impression) {
    if (list.empty()) return;
    size_t pick = static_cast<size_t>(std::max(0, impression - 1)) % list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->SetActive(i == pick);
}

void AdOverlay::Close() {
    if (LocalAdNetwork* net = Network()) net->Close();
}

void AdOverlay::Update() {
    LocalAdNetwork* net = Network();
    const auto* ad = net && net->fullScreen() ? &*net->fullScreen() : nullptr;
    if (fullScreen) fullScreen->SetActive(ad != nullptr);
    if (ad) {
        ShowOne(cards, ad->impression);
        int left = static_cast<int>(std::ceil(ad->secondsLeft));
        char buf[96];
        if (ad->format == AdFormat::Rewarded) {
            if (ad->rewardEarned)
                std::snprintf(buf, sizeof buf, "REWARD EARNED! Close to get back to the game.");
            else
                std::snprintf(buf, sizeof buf, "Reward in %d s. Closing now gives no reward.",
                              left);
        } else if (left > 0) {
            std::snprintf(buf, sizeof buf, "You can close this in %d s", left);
        } else {
            std::snprintf(buf, sizeof buf, "Thanks for watching!");
        }
        if (countdownText) countdownText->text = buf;
        if (countdownBar)
            countdownBar->fillAmount =
                ad->seconds > 0 ? static_cast<float>(1.0 - ad->secondsLeft / ad->seconds) : 1.0f;
        if (closeButton) closeButton->interactable = net->CanClose();
    }
    bool bannerOn = net && net->bannerShown();
    if (banner) banner->SetActive(bannerOn);
    if (bannerOn) {
        ShowOne(bannerCards, net->bannerImpression());
        if (bannerBackground) bannerBackground->color = net->bannerBackground();
    }
}

void BannerSpace::LateUpdate() {
    AdOverlay* overlay = AdOverlay::instance.get();
    float want = overlay && overlay->bannerShown() ? overlay->bannerHeight : 0.0f;
    if (want == applied_) return;
    if (auto* rt = GetComponent<RectTransform>()) {
        Vector2 p = rt->anchoredPosition();
        rt->setAnchoredPosition({p.x, p.y + applied_ - want});
    }
    applied_ = want;
}

void AdsRequiredButton::Refresh() {
    bool live = static_cast<bool>(AdsManager::instance);
    if (button) button->interactable = live;
    if (label) label->text = live ? liveText : offText;
}

}  // namespace ty
