/*
 * Combines two views of the kernel's state: getifaddrs tells which interfaces are running, and the
 * route tables under /proc/net tell which of them carry a default route. CheckNetworkState gathers
 * both and hands them to HasDefaultRoute, which works only on the text and the callback it is
 * given, so it can be run on made-up tables. The small parsers above them work on views into that
 * text and copy nothing.
 */
#include "engine/platform/Reachability.h"

#include "engine/platform/FileIO.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <utility>

namespace engine {

namespace {
// Bits of the flags column, which both tables print in hexadecimal.
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;
constexpr size_t kMaxRouteTableBytes = 1 << 20;

// Splits a line into at most N whitespace-separated fields; the count of fields found.
template <size_t N> size_t Fields(std::string_view line, std::array<std::string_view, N>& out) {
    size_t count = 0;
    size_t i = 0;
    // Stops after N fields, so columns beyond those the caller needs are ignored. A short line
    // gives a count below N, which callers use to skip it.
    while (count < N) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        out[count++] = line.substr(i, end - i);
        i = end;
    }
    return count;
}

// The whole text must be hexadecimal digits: "0003" gives 3, while "", "3g" or a value too large
// for unsigned gives false.
bool Hex(std::string_view text, unsigned& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool AllZero(std::string_view text) { return !text.empty() && text.find_first_not_of('0') == std::string_view::npos; }

template <class OnLine> void ForEachLine(std::string_view text, OnLine onLine) {
    // A newline at the very end leaves the text empty, so no extra blank line is reported.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        onLine(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}
}  // namespace

// A forced false counts as an answer too; only an unset override leads to the kernel being asked,
// anew on each call.
bool Reachability::InternetReachable() const { return m_override ? *m_override : CheckNetworkState(); }

bool Reachability::HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                   const std::function<bool(std::string_view)>& interfaceUp) {
    bool found = false;
    auto consider = [&](std::string_view iface, std::string_view flagsText) {
        unsigned flags = 0;
        if (iface == "lo" || !Hex(flagsText, flags)) return;
        // Flags "0003" have the up bit and no reject bit, so the route counts; "0201" is up but
        // rejects its traffic, so it doesn't.
        if ((flags & kRouteUp) && !(flags & kRouteReject) && interfaceUp(iface)) found = true;
    };
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line is the column names.
    bool header = true;
    ForEachLine(ipv4Routes, [&](std::string_view line) {
        if (std::exchange(header, false)) return;
        std::array<std::string_view, 8> f;
        // A default route needs both destination and mask to be zero. A zero destination with
        // another mask covers only part of the address space.
        if (Fields(line, f) == 8 && AllZero(f[1]) && AllZero(f[7])) consider(f[0], f[3]);
    });
    // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface; no column names.
    ForEachLine(ipv6Routes, [&](std::string_view line) {
        std::array<std::string_view, 10> f;
        if (Fields(line, f) == 10 && AllZero(f[0]) && AllZero(f[1])) consider(f[9], f[8]);
    });
    return found;
}

// Const, yet it refills the mutable buffers, so calls on one object must not overlap.
bool Reachability::CheckNetworkState() const {
    m_interfacesUp.clear();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            const unsigned flags = a->ifa_flags;
            if (a->ifa_name && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
                // The list has an entry per address, so a name may be stored more than once, which
                // does no harm to the search below. The names are copied because freeifaddrs
                // releases the originals.
                m_interfacesUp.emplace_back(a->ifa_name);
            }
        }
        freeifaddrs(list);
    }
    // Also the result when getifaddrs fails; the route tables are then not read.
    if (m_interfacesUp.empty()) return false;
    static const std::filesystem::path ipv4Table = "/proc/net/route", ipv6Table = "/proc/net/ipv6_route";
    ReadFileBounded(ipv4Table, kMaxRouteTableBytes, m_ipv4Routes);
    ReadFileBounded(ipv6Table, kMaxRouteTableBytes, m_ipv6Routes);
    return HasDefaultRoute(m_ipv4Routes.bytes, m_ipv6Routes.bytes, [this](std::string_view iface) {
        return std::find(m_interfacesUp.begin(), m_interfacesUp.end(), iface) != m_interfacesUp.end();
    });
}

}  // namespace engine
