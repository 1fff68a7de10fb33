#pragma once
// What the scenario tests share: each test gets a fresh data folder and starts the shipped game on it headless,
// with the consent dialog answered by a scripted tap, as a new process would start it.

#include "app/tallowmere/CommandLine.h"
#include "app/tallowmere/GameSession.h"
#include "engine/log/Log.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Tags.h"
#include "game/economy/BuildingTrigger.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "save/manager/UUID.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

namespace game {

class SessionScenario : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "tallowmere-scenario-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_options.headless = true;
        m_options.fastBoot = true;
        m_options.consent = "accept";
        m_options.dataDir = (m_root / "data").string();
    }
    void TearDown() override {
        m_session.reset();
        std::filesystem::remove_all(m_root);
    }

    // A fresh run, as a new process would start it.
    GameSession& Launch() {
        m_session.reset();
        engine::Layers::ResetToDefaults();
        engine::ProcessState::ResetAll();
        m_session = std::make_unique<GameSession>(m_options);
        EXPECT_TRUE(m_session->Start());
        return *m_session;
    }
    engine::Engine& Engine() { return m_session->GetEngine(); }

    // Raises the live world's main building to the level that opens the next world, as a player who saved up for
    // it would, so that a test of what lies beyond starts with the way open. False when there is none to raise.
    static bool RaiseMainBuildingToOpenNextWorld() {
        const GameManagerData* data = GameManager::Data();
        LevelManager* level = GameManager::CurrentLevel();
        const int world = GameManager::CurrentLevelIndex();
        if (!data || !level || world < 0 || world + 1 >= static_cast<int>(data->m_mainLevelDataArray.size())) return false;
        std::vector<BuildingTrigger*> buildings;
        level->GetGameObject().GetComponentsInChildren(buildings);
        for (BuildingTrigger* building : buildings) {
            const UUID* id = building->GetComponent<UUID>();
            if (!id || id->m_UUID != data->m_mainLevelDataArray[world].mainBuildingUUID) continue;
            const int needed = data->m_mainLevelDataArray[world + 1].unlockConditionMinMainBuildingLevel;
            while (building->UpgradeLevel() < needed && building->CanUpgrade()) building->Upgrade();
            return building->UpgradeLevel() >= needed;
        }
        return false;
    }

    std::filesystem::path m_root;
    CommandLine m_options;
    std::unique_ptr<GameSession> m_session;
};

}  // namespace game
