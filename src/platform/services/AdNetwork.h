#pragma once
// The ad-mediation SDK as the game sees it: start it with a key, load one
// advertisement of a format for an ad unit, ask whether it is ready, show it,
// and the banner. Everything the SDK has to say comes back as notifications
// (loaded, failed, displayed, hidden, reward, revenue...), one event list per
// format.
//
// Threads: a real SDK answers from its own threads. Implementations never
// invoke the event lists themselves; they Post() a notification, and the
// services system delivers the queue on the main thread at the start of the
// next frame, because the handlers change the time scale and run game code.
//
// Time: a network's own delays (loading, countdowns) run on real seconds
// handed to Tick(), never on the game clock, which is stopped while a
// full-screen advertisement is up.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/math/Color.h"

namespace ty {

enum class AdFormat { Rewarded, Interstitial, Banner };
const char* AdFormatName(AdFormat format);

enum class BannerPosition { TopCenter, BottomCenter };

// One impression, as the network describes it.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;
    std::string placement;
    std::string networkName;
    std::string networkPlacement;
    double revenue = -1;  // -1: the network does not know it
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// Notifications of one format; the first argument is the ad-unit identifier.
// The banner never sends reward, displayed, hidden or display-failed; the
// full-screen formats never send expanded or collapsed.
struct AdNotifications {
    Event<const std::string&, const AdInfo&> onLoaded;
    Event<const std::string&, const AdError&> onLoadFailed;
    Event<const std::string&, const AdInfo&> onDisplayed;
    Event<const std::string&, const AdInfo&> onClicked;
    Event<const std::string&, const AdInfo&> onRevenuePaid;
    Event<const std::string&, const AdInfo&> onHidden;
    Event<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
    Event<const std::string&, const AdReward&, const AdInfo&> onRewardReceived;
    Event<const std::string&, const AdInfo&> onExpanded;
    Event<const std::string&, const AdInfo&> onCollapsed;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    AdNotifications rewarded;
    AdNotifications interstitial;
    AdNotifications banner;
    Event<> onSdkInitialized;

    // The key is kept by the network and never logged.
    virtual void Initialize(const std::string& sdkKey) = 0;
    // From the SDK's configuration; empty when unknown.
    virtual std::string CountryCode() const = 0;
    // Names the mediation platform to the attribution SDK.
    virtual std::string MediationSource() const = 0;

    // A load answers later with loaded or load failed; loading a ready format does nothing.
    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
    // Full-screen formats only; answers with displayed or display failed.
    virtual void Show(AdFormat format, const std::string& adUnitId,
                      const std::string& placement) = 0;
    // A full-screen advertisement is on screen.
    virtual bool IsShowingFullScreen() const = 0;

    // Creates the banner and starts loading it; it stays hidden until ShowBanner.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position,
                              Color background) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Real seconds since the last call; main thread, once a frame.
    virtual void Tick(double /*realSeconds*/) {}

    // Runs the queued notifications in order; main thread only. Notifications
    // posted while delivering wait for the next call.
    void DeliverNotifications();
    // Notifications waiting for delivery.
    size_t pendingNotifications() const;

protected:
    // Queues a notification; safe from any thread.
    void Post(std::function<void()> notification);

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace ty
