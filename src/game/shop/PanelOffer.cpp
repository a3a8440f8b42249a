#include "game/shop/PanelOffer.h"

#include <algorithm>
#include <string>

#include "game/shop/PanelShop.h"
#include "game/shop/SlotItem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "services/AnalyticsEventSender.h"

namespace ty {

void PanelOffer::VisitRefs(RefRemapper& r) {
    r(_Group);
    r(content);
    r(offers_);
}

PanelShop* PanelOffer::Shop() const { return PanelShop::instance.get(); }

bool PanelOffer::isOpen() const { return _Group && _Group->alpha > 0; }

std::vector<int>& PanelOffer::Ids(int type) {
    switch (static_cast<SlotType>(type)) {
        case SlotType::Weapon:
            return idsWeapon;
        case SlotType::Car:
            return idsCar;
        case SlotType::Skin:
            break;
    }
    return idsSkin;
}

int PanelOffer::GetID(int type) {
    PanelShop* shop = Shop();
    if (!shop) return -1;
    const int size = static_cast<int>(shop->Slots(static_cast<SlotType>(type)).size());
    std::vector<int>& ids = Ids(type);
    // Index 0 is never offered; a short list runs out instead of drawing forever.
    if (static_cast<int>(ids.size()) >= size - 1) {
        Log::Warning(std::string("offers: no more ") + SlotTypeName(static_cast<SlotType>(type)) +
                     " slots to offer (the shop has " + std::to_string(size) + ")");
        return -1;
    }
    int i = 0;
    do {
        i = random().Range(1, size);
    } while (std::find(ids.begin(), ids.end(), i) != ids.end());
    ids.push_back(i);
    return i;
}

void PanelOffer::ActiveOffer(bool value) {
    if (_Group) _Group->SetShown(value);
    if (!value) return;
    if (content) {
        // Off at once, so the layout only sees the new set before the old one is gone.
        Transform& box = content->transform();
        for (int c = 0; c < box.childCount(); ++c) {
            GameObject& child = box.GetChild(c)->gameObject();
            child.SetActive(false);
            engine().Destroy(&child);
        }
    }
    idsSkin.clear();
    idsWeapon.clear();
    idsCar.clear();
    offers_.clear();
    PanelShop* shop = Shop();
    if (shop && content) {
        for (SlotType kind : {SlotType::Skin, SlotType::Weapon, SlotType::Car}) {
            for (int n = 0; n < kPerKind; ++n) {
                const int i = GetID(static_cast<int>(kind));
                if (i < 0) break;
                const Ref<SlotItem>& original = shop->Slots(kind)[static_cast<size_t>(i)];
                if (!original) continue;
                SlotItem* copy = engine().Instantiate(*original, &content->transform());
                copy->isOffer = true;
                copy->setByAds = true;
                if (auto* rect = copy->GetComponent<RectTransform>())
                    rect->sizeDelta = {kSlotSize, kSlotSize};
                copy->CheckAds();
                offers_.emplace_back(copy);
            }
        }
    }
    Arrange();
    if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get()) a->SendEventOffer(true);
}

void PanelOffer::Arrange() {
    LayoutGroup* grid = content ? content->GetComponent<LayoutGroup>() : nullptr;
    if (!grid || offers_.empty()) return;
    // Two rows, at most three across: four offers make a square, not a row and a stray.
    const int n = static_cast<int>(offers_.size());
    grid->columns = std::min(3, (n + 1) / 2);
    if (auto* rect = content->GetComponent<RectTransform>())
        rect->sizeDelta.x =
            static_cast<float>(grid->columns) * (grid->cellSize.x + grid->spacing) - grid->spacing;
}

void PanelOffer::CancelOffer() {
    ActiveOffer(false);
    if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get()) a->SendEventOffer(false);
}

}  // namespace ty
