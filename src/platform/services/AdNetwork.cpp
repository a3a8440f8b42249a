#include "platform/services/AdNetwork.h"

namespace ty {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown";
}

void AdNetwork::Post(std::function<void()> notification) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(notification));
}

void AdNetwork::DeliverNotifications() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(queue_);
    }
    for (auto& n : due) n();
}

size_t AdNetwork::pendingNotifications() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace ty
