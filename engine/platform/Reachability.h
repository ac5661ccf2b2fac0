#pragma once

namespace vantage {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// Whether the device has a network at all; asked before every gated advert.
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability current() const = 0;
};

// The machine's interfaces: reachable while one that is not loopback is up
// with an address. A desktop has no carrier data.
class InterfaceReachability : public Reachability {
public:
    NetworkReachability current() const override;
};

// A fixed answer, for tests and for play-testing without a network.
class FixedReachability : public Reachability {
public:
    explicit FixedReachability(
        NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork)
        : value(value) {}
    NetworkReachability current() const override { return value; }
    NetworkReachability value;
};

}  // namespace vantage
