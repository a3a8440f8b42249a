#include "game/flow/NoticeBanner.h"

#include "platform/core/Log.h"

namespace ty {

void NoticeBanner::Show(const std::string& message) {
    lastMessage_ = message;
    left_ = showSeconds;
    if (messageText) messageText->text = message;
    if (panel) panel->SetActive(true);
}

void NoticeBanner::Update() {
    if (left_ <= 0.0f) return;
    left_ -= time().unscaledDeltaTime;
    if (left_ <= 0.0f && panel) panel->SetActive(false);
}

void NoticeBanner::Post(const std::string& message, bool problem) {
    if (problem)
        Log::Warning(message);
    else
        Log::Info(message);
    if (NoticeBanner* b = instance.get()) b->Show(message);
}

}  // namespace ty
