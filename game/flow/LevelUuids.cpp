/*
 * Searches a level template for two UUID components with the same id and words the clash as a
 * message naming both nodes. The scan follows node order and stops at the first repeat, so several
 * clashes come to light one call at a time.
 */
#include "game/flow/LevelUuids.h"

#include "engine/content/Template.h"
#include "save/manager/UUID.h"

#include <string_view>
#include <unordered_map>

namespace game {
namespace {

// Follows parent links upward, putting each name in front. The loop ends before node 0, so the
// root's name appears only when the root itself is asked for.
std::string UuidNodePath(const engine::Template& level, int node) {
    std::string path;
    for (int at = node; at > 0; at = level.Nodes()[at].parent) {
        path.insert(0, path.empty() ? level.Nodes()[at].name : level.Nodes()[at].name + "/");
    }
    return path.empty() ? level.Nodes()[0].name : path;
}

}  // namespace

std::string DuplicateUuidProblem(const engine::Template& level) {
    std::unordered_map<std::string_view, int> firstHolder;
    const auto& nodes = level.Nodes();
    for (int node = 0; node < static_cast<int>(nodes.size()); ++node) {
        for (const engine::TemplateComponent& component : nodes[node].components) {
            const auto* uuid = dynamic_cast<const UUID*>(component.prototype.get());
            if (!uuid) continue;
            // On a repeat try_emplace keeps the earlier entry, so first->second is still the node
            // that held the id first.
            const auto [first, added] = firstHolder.try_emplace(uuid->m_UUID, node);
            if (added) continue;
            return "UUID \"" + uuid->m_UUID + "\" is held by both \"" + UuidNodePath(level, first->second) +
                   "\" and \"" + UuidNodePath(level, node) + "\" (their saved progress would merge)";
        }
    }
    return {};
}

}  // namespace game
