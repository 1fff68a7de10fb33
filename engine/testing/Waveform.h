#pragma once
// Measures of rendered samples that sound tests compare against: loudness and the pitch of a periodic wave.

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

// Root mean square of the samples in [from, to), clamped to the buffer; 0 for an empty range.
inline float Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0.f;
}

// Upward zero crossings per second between two sample indices: the pitch of a periodic wave.
inline float Pitch(const std::vector<float>& s, size_t from, size_t to) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) crossings += s[i - 1] < 0.f && s[i] >= 0.f;
    return static_cast<float>(crossings) * float(AudioClip::kSampleRate) / static_cast<float>(to - from);
}

}  // namespace engine
