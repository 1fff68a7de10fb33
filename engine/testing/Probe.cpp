/*
 * Keeps the one journal that probes write to, and registers both probe components under the names
 * that content can use.
 */
#include "engine/testing/Probe.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace engine {

std::vector<std::string>& ProbeJournal() {
    // Shared by the whole process, so entries pile up across worlds until cleared.
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Describe(Fields<Probe>& f) {
    f("m_value", &Probe::m_value)("m_target", &Probe::m_target)("m_peer", &Probe::m_peer)("m_peers", &Probe::m_peers);
}

void RegisterProbes(ComponentRegistry& registry) {
    registry.Register<Probe>("Probe");
    registry.Register<ProbeUpdating>("ProbeUpdating");
}

}  // namespace engine
