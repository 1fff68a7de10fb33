#pragma once
// The developer's overlay (F3 shows and hides it): frames per second, the frame time with its median, 99th
// percentile and worst over the graph's frames, the scene's objects, the renderer's draw calls, the bus's
// deliveries per frame and the current level, over a graph of the last frames' times. Frames are timed on the
// wall clock, so a run on the simulated clock still shows what the frames cost. The texts are written a few
// times a second, not every frame.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {
class Text;
}  // namespace engine

namespace game {

class FrameTimeGraph;

class DebugOverlay final : public engine::Component {
public:
    static void Describe(engine::Fields<DebugOverlay>& f);
    engine::Ref<engine::GameObject> m_panel;   // shown and hidden as a whole
    engine::Ref<engine::Text> m_text;
    engine::Ref<FrameTimeGraph> m_graph;
    float m_refreshInterval = 0.25f;           // seconds of wall time between text updates

    bool Visible() const;
    void SetVisible(bool visible);
    // The lines the text shows (written at the last refresh).
    const std::string& Report() const { return m_report; }

    void Start() override;
    void Update() override;

private:
    using Clock = std::chrono::steady_clock;
    void Refresh();

    std::string m_report;
    Clock::time_point m_lastFrame {};
    Clock::time_point m_lastRefresh {};
    uint64_t m_deliveredAtRefresh = 0;
    int m_framesSinceRefresh = 0;
};

}  // namespace game
