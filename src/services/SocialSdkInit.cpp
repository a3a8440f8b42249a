#include "services/SocialSdkInit.h"

#include "platform/services/SdkServices.h"

namespace ty {

SocialSdk* SocialSdkInit::Sdk() const {
    SdkServices* s = SdkServices::Of(engine());
    return s ? s->social() : nullptr;
}

void SocialSdkInit::Awake() {
    if (!instance.Claim(*this)) return;
    SocialSdk* sdk = Sdk();
    if (!sdk) return;
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    Ref<SocialSdkInit> self(this);
    sdk->Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool shown) {
            if (self) self->OnShowHide(shown);
        });
}

void SocialSdkInit::InitCallback() {
    SocialSdk* sdk = Sdk();
    if (sdk && sdk->IsInitialized())
        sdk->ActivateApp();
    else
        Log::Warning("Failed to Initialize the Social SDK");
}

void SocialSdkInit::OnShowHide(bool) {}

}  // namespace ty
