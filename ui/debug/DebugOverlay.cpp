/*
 * Measures every frame and, while its panel is visible, writes a short performance report into a
 * text. Update feeds the frame's wall-clock time to the graph, handles F3 and calls Refresh when
 * the interval has passed. Refresh draws on the graph's samples for frame rate and quantiles, and
 * on counters kept since the last refresh for the event rate. Without a graph the timing figures
 * read 0.
 */
#include "ui/debug/DebugOverlay.h"

#include "core/EventManager.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "ui/debug/FrameTimeGraph.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace game {

namespace {

// The sample at fraction q (0..1) of the sorted samples; 0 when there are none.
float Quantile(const std::vector<float>& sorted, float q) {
    // Must come first, since size() - 1 wraps round to a huge number for an empty list.
    if (sorted.empty()) return 0.f;
    // Adding 0.5 rounds to the nearest index: for 101 samples and q 0.99 it is 99.5, cut to index
    // 99.
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<float>(sorted.size() - 1) + 0.5f))];
}

// On the wall clock over the last second of samples (oldest first).
float FramesPerSecond(const std::vector<float>& milliseconds) {
    float total = 0.f;
    int frames = 0;
    // Walks back from the newest sample until a second is full. At 20 ms a frame it takes 50
    // samples, giving 50 fps; a shorter history is divided by its real length.
    for (auto it = milliseconds.rbegin(); it != milliseconds.rend() && total < 1000.f; ++it, ++frames) total += *it;
    return total > 0.f ? 1000.f * static_cast<float>(frames) / total : 0.f;
}

}  // namespace

void DebugOverlay::Describe(engine::Fields<DebugOverlay>& f) {
    f("m_panel", &DebugOverlay::m_panel)("m_text", &DebugOverlay::m_text)("m_graph", &DebugOverlay::m_graph)(
        "m_refreshInterval", &DebugOverlay::m_refreshInterval);
}

bool DebugOverlay::Visible() const {
    const engine::GameObject* panel = m_panel.Get();
    return panel && panel->ActiveSelf();
}

void DebugOverlay::SetVisible(bool visible) {
    engine::GameObject* panel = m_panel.Get();
    if (!panel || panel->ActiveSelf() == visible) return;
    panel->SetActive(visible);
    // Shows current figures at once, not those from before the panel was hidden.
    if (visible) Refresh();
}

void DebugOverlay::Start() {
    // Gives the first Update a starting point to measure from.
    m_lastFrame = m_lastRefresh = Clock::now();
    m_deliveredAtRefresh = EventManager::DeliveredCount();
}

void DebugOverlay::Update() {
    const Clock::time_point now = Clock::now();
    if (FrameTimeGraph* graph = m_graph.Get()) {
        // Sampled while hidden too, so the graph already has a history when the panel opens.
        graph->AddSample(std::chrono::duration<float, std::milli>(now - m_lastFrame).count());
    }
    m_lastFrame = now;
    ++m_framesSinceRefresh;
    const engine::Input* input = engine::Input::Find();
    if (input && input->KeyDown(engine::Key::F3)) SetVisible(!Visible());
    // If F3 has just refreshed, m_lastRefresh is not before now, so a positive interval prevents a
    // second refresh in this frame.
    if (Visible() && std::chrono::duration<float>(now - m_lastRefresh).count() >= m_refreshInterval) Refresh();
}

void DebugOverlay::Refresh() {
    std::vector<float> sorted = m_graph.Get() ? m_graph.Get()->Samples() : std::vector<float> {};
    // The latest frame and the frame rate depend on time order, so both are taken before the sort;
    // afterwards back() is the worst frame.
    const float last = sorted.empty() ? 0.f : sorted.back();
    const float fps = FramesPerSecond(sorted);
    std::sort(sorted.begin(), sorted.end());
    const engine::RenderSystem* render = engine::RenderSystem::Find();
    const uint64_t delivered = EventManager::DeliveredCount();
    // 60 events over 30 frames give 2.0. The max avoids dividing by zero, and after a hidden spell
    // the average covers all of it.
    const double perFrame = static_cast<double>(delivered - m_deliveredAtRefresh) / std::max(m_framesSinceRefresh, 1);

    m_report.clear();
    auto out = std::back_inserter(m_report);
    fmt::format_to(out, "{:.0f} fps   frame {:.1f} ms\n", fps, last);
    fmt::format_to(out, "p50 {:.1f}  p99 {:.1f}  worst {:.1f} ms\n", Quantile(sorted, 0.5f), Quantile(sorted, 0.99f),
                   sorted.empty() ? 0.f : sorted.back());
    fmt::format_to(out, "objects {}   draw calls {}\n", GetWorld().ObjectCount(), render ? render->Stats().drawCalls : 0);
    fmt::format_to(out, "events {:.1f} per frame\n", perFrame);
    fmt::format_to(out, "{} {}", GameManager::CurrentLevelType() == LevelType::Dungeon ? "arena" : "world",
                   GameManager::CurrentLevelIndex());
    if (engine::Text* text = m_text.Get()) text->SetText(m_report);

    m_lastRefresh = Clock::now();
    // Stores the count read above, so events delivered during the refresh fall into the next
    // average.
    m_deliveredAtRefresh = delivered;
    m_framesSinceRefresh = 0;
}

}  // namespace game
