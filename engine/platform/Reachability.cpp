/*
 * Answers whether the machine has a network by walking the system's interface list afresh on each
 * call; nothing is cached.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace vantage {

NetworkReachability InterfaceReachability::current() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // An entry can come without an address, so that is tested before its family is read.
        up = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
             (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork
              : NetworkReachability::NotReachable;
}

}  // namespace vantage
