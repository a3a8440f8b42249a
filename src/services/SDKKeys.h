#pragma once
// Configuration strings of the outside services. No game code reads them;
// they are here for whoever connects a real SDK. Keys are not built into the
// program: they are empty, and a build that needs them sets them at start-up
// from its own configuration. Never log them.
#include <string>

namespace ty {

struct SDKKeys {
    // Privacy policies shown to players.
    static inline std::string privacyAndroid = "https://tumbleyard.example/privacy/android";
    static inline std::string privacyIOS = "https://tumbleyard.example/privacy/ios";
    // Ad-mediation SDK, advertising-network application and analytics SDK keys.
    static inline std::string mediationKeyAndroid;
    static inline std::string mediationKeyIOS;
    static inline std::string adNetworkAppKeyAndroid;
    static inline std::string adNetworkAppKeyIOS;
    static inline std::string analyticsKeyAndroid;
    static inline std::string analyticsKeyIOS;
};

}  // namespace ty
