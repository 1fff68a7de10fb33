#pragma once
// A consent dialog answered by script (--consent accept|decline): it answers on the first frame it is shown.

#include "sdk/IConsentDialog.h"

namespace sdk {

class ScriptedConsentDialog final : public IConsentDialog {
public:
    explicit ScriptedConsentDialog(bool accept) : m_accept(accept) {}
    void Show(Answer answer) override { m_answer = std::move(answer); }
    void Update() override;

private:
    bool m_accept;
    Answer m_answer;
};

}  // namespace sdk
