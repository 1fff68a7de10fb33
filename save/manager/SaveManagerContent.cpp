/*
 * Registers one component type and one data type with the content library under the string names
 * content uses.
 */
#include "save/manager/SaveManagerContent.h"

#include "engine/content/ContentLibrary.h"
#include "game/shared/SkinTable.h"
#include "save/manager/UUID.h"

namespace game {

void RegisterSaveManagerContent(engine::ContentLibrary& content) {
    content.Components().Register<UUID>("UUID");
    content.RegisterDataType<SkinTable>("SkinTable");
}

}  // namespace game
