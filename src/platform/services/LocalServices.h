#pragma once
// The desktop's stand-ins for the outside services, wired for one run: the
// local ad network set up for the run's advertising mode, attribution kept in
// memory, analytics written to `analyticsFile` as JSON lines, and a social
// SDK that starts at once.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/LocalAdNetwork.h"
#include "platform/services/SdkServices.h"

namespace ty {

// Off and local fill every load; fail-load fills none; fail-display fills and never displays.
LocalAdSettings LocalAdSettingsFor(AdsMode mode, uint32_t seed);

std::unique_ptr<SdkServices> MakeLocalServices(AdsMode mode, const std::string& analyticsFile,
                                               uint32_t seed);

}  // namespace ty
