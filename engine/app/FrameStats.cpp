#include "engine/app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int BucketOf(double seconds) {
    if (!(seconds > FrameStats::kSmallest)) return 0;   // NaN too
    const double index = std::floor(std::log(seconds / FrameStats::kSmallest) / std::log(FrameStats::kRatio));
    return static_cast<int>(std::min(index, static_cast<double>(FrameStats::kBuckets - 1)));
}

}  // namespace

void FrameStats::Add(const FrameProfile& profile, uint64_t allocations, bool steady) {
    ++m_buckets[static_cast<size_t>(BucketOf(profile.total))];
    if (m_frames == 0 || profile.total > m_worst.total) m_worst = profile;
    ++m_frames;
    if (!steady) return;
    ++m_steadyFrames;
    m_steadyAllocations += allocations;
    if (allocations > 0) ++m_allocatingFrames;
}

double FrameStats::Percentile(double fraction) const {
    if (m_frames == 0) return 0;
    // Nearest rank: the smallest frame time that at least `fraction` of the frames do not exceed.
    const auto rank = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(fraction * static_cast<double>(m_frames))));
    int64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += m_buckets[static_cast<size_t>(i)];
        if (seen < rank) continue;
        // The bucket's upper edge, but never above the worst frame seen; the last bucket has no upper edge.
        return i == kBuckets - 1 ? m_worst.total : std::min(kSmallest * std::pow(kRatio, i + 1), m_worst.total);
    }
    return m_worst.total;
}

std::string FrameStats::WorstCause() const {
    if (m_frames == 0) return "none";
    std::string cause = FramePhaseName(m_worst.Slowest());
    if (m_worst.note) cause += std::string(": ") + m_worst.note;
    return cause;
}

}  // namespace engine
