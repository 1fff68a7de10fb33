#include "save/manager/SaveManagerContent.h"

#include "engine/content/ContentLibrary.h"
#include "save/manager/SkinCatalog.h"
#include "save/manager/UUID.h"

namespace game {

void RegisterSaveManagerContent(engine::ContentLibrary& content) {
    content.Components().Register<UUID>("UUID");
    content.RegisterDataType<SkinCatalog>("SkinCatalog");
}

}  // namespace game
