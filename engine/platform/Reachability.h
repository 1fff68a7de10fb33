#pragma once
// Whether the internet can be reached, judged from the network state (no traffic is sent): some interface
// other than loopback is up and running and carries a default route, IPv4 or IPv6. Tests and the game's
// command line can force the answer.

#include "engine/platform/FileIO.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Reachability {
public:
    bool InternetReachable() const;

    void SetOverride(std::optional<bool> reachable) { m_override = reachable; }
    std::optional<bool> Override() const { return m_override; }

    // Reads the kernel's route tables and interface flags now, into buffers kept for the next time.
    bool CheckNetworkState() const;
    // The decision on given route tables (the text of /proc/net/route and /proc/net/ipv6_route) and interface
    // flags: a default route that is up, not a reject route, on an interface other than "lo" that is up.
    static bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                const std::function<bool(std::string_view iface)>& interfaceUp);

private:
    std::optional<bool> m_override;
    mutable ReadResult m_ipv4Routes;
    mutable ReadResult m_ipv6Routes;
    mutable std::vector<std::string> m_interfacesUp;   // names fit the strings' own storage
};

}  // namespace engine
