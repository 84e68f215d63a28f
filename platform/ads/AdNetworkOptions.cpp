/*
 * Keeps one shared, changeable set of default options, built on first use.
 */
#include "platform/ads/AdNetworkOptions.h"

namespace platform {

AdNetworkOptions& AdNetworkOptions::Defaults() {
    static AdNetworkOptions defaults;
    return defaults;
}

}  // namespace platform
