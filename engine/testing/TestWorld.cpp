/*
 * Gives each test a new engine and feeds it inline JSON, turning content errors into test failures
 * or into text to compare.
 */
#include "engine/testing/TestWorld.h"

#include "engine/scene/ProcessState.h"
#include "engine/testing/Probe.h"

namespace engine {

TestWorld::TestWorld(EngineOptions options) {
    Log::SetPrinting(false);
    Layers::ResetToDefaults();
    // Process-wide state is reset before the engine is built, so nothing left by an earlier test
    // is there when it starts.
    ProcessState::ResetAll();
    m_engine = std::make_unique<Engine>(options);
    RegisterProbes(Content().Components());
    ProbeJournal().clear();
}

TestWorld::~TestWorld() = default;

void TestWorld::AddContent(const std::string& name, const std::string& json) {
    if (auto error = Content().AddSource(name, name + ".json", json)) FAIL() << error->what();
    if (auto error = Content().CompileAll()) FAIL() << error->what();
}

std::shared_ptr<const Template> TestWorld::AddTemplate(const std::string& name, const std::string& json) {
    AddContent(name, json);
    // FAIL() returns only from AddContent, so this lookup runs even after a content error.
    return Content().FindTemplate(name);
}

std::string TestWorld::ContentErrorOf(const std::string& name, const std::string& json) {
    if (auto error = Content().AddSource(name, name + ".json", json)) return error->what();
    if (auto error = Content().CompileAll()) return error->what();
    return "";
}

}  // namespace engine
