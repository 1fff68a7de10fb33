#pragma once
// Test fixture: a fresh headless engine per test, process-wide state reset, and the log captured.

#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {

class TestWorld : public ::testing::Test {
protected:
    explicit TestWorld(EngineOptions options = {});
    ~TestWorld() override;

    Engine& GetEngine() { return *m_engine; }
    World& GetWorld() { return m_engine->GetWorld(); }
    Time& GetTime() { return m_engine->GetTime(); }
    ContentLibrary& Content() { return m_engine->Content(); }

    GameObject& Create(const std::string& name, Transform* parent = nullptr) {
        return GetWorld().CreateGameObject(name, parent);
    }
    // Adds and compiles a template or data asset from inline JSON; a content error fails the test.
    std::shared_ptr<const Template> AddTemplate(const std::string& name, const std::string& json);
    void AddContent(const std::string& name, const std::string& json);
    // The first content error of a source, or "" if it compiles.
    std::string ContentErrorOf(const std::string& name, const std::string& json);

    void Frames(int count) { m_engine->RunFrames(count); }

    LogCapture m_log;   // before the engine, so it sees the engine's last lines

private:
    std::unique_ptr<Engine> m_engine;
};

}  // namespace engine
