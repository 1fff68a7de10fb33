/*
 * Gives each named pet state its literal name; other numbers match no case and give an empty view.
 */
#include "save/PetSaveState.h"

namespace game {

std::string_view PetSaveStateName(PetSaveState state) {
    switch (state) {
    case PetSaveState::Locked: return "Locked";
    case PetSaveState::Unlocked: return "Unlocked";
    case PetSaveState::Equipped: return "Equipped";
    case PetSaveState::Count: return "Count";
    }
    return {};
}

}  // namespace game
