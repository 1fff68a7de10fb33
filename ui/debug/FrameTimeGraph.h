#pragma once
// The last frames' durations as a bar chart, newest on the right, with a line at the frame budget over it: one bar
// per frame, its height the frame's time against `m_scaleMs` (taller frames are cut at the top). The bars take
// `m_barColor`, the budget line the graphic's colour.

#include "engine/content/FieldsFwd.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace game {

class FrameTimeGraph final : public engine::Graphic {
public:
    static void Describe(engine::Fields<FrameTimeGraph>& f);
    int m_frameCount = 120;                  // bars shown, >= 1
    float m_scaleMs = 50.f;                  // the frame time the full height stands for, > 0
    float m_budgetMs = 1000.f / 60.f;        // where the line is drawn
    engine::Color m_barColor = engine::Color(0.5f, 0.88f, 0.54f, 1.f);

    void AddSample(float milliseconds);
    // The kept samples, oldest first.
    std::vector<float> Samples() const;

protected:
    bool InputsChanged(const BuildContext& context) const override { return false; }
    void Rebuild(const BuildContext& context, engine::UIMesh& mesh) override;
    const engine::Image2D* Texture(const BuildContext& context) const override;
    engine::Color SecondaryColor() const override { return m_barColor; }

private:
    std::vector<float> m_samples;   // a ring of m_frameCount
    size_t m_next = 0;
    size_t m_count = 0;
};

}  // namespace game
