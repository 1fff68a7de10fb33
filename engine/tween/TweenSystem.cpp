/*
 * Steps trees of tween nodes, owns them, and carries out what the handles ask for. Advance walks
 * the roots and calls GoTo with each one's elapsed time; GoTo picks the loop and local time, and a
 * sequence hands its local time down to its parts. Kills made during a step only mark the root,
 * and tweens made then wait in m_pending until Flush runs onKill, drops emptied roots and takes in
 * the waiting ones. Handles look their node up by id on each call, so a spent one finds nothing.
 * Pause, clock and elapsed time belong to the root and so govern its whole tree.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <atomic>

// Sections: nodes · sequences · the system · handles.

namespace engine {
namespace {
// Ids are never reused, so a handle kept past its tween's end can never reach a newer tween.
std::atomic<uint64_t> s_nextId {0};
}  // namespace

// ------------------------------------------------------------------------------------------------ nodes

void TweenNode::GoTo(double time) {
    // Set even while the delay still runs, because Adopt refuses a tween that has already been
    // stepped as a root.
    started = true;
    if (time < delay) return;   // not started yet
    const double inner = time - delay;
    int index = 0;
    double local = 0;
    if (duration > 0.f) {
        const double k = std::floor(inner / duration);
        // At the end, hold the last loop's end instead of wrapping to a new start: with duration
        // 0.5, loops 3 and inner 1.5, k is 3, so index becomes 2 and local 0.5.
        if (loops >= 0 && k >= loops) {
            index = loops - 1;
            local = duration;
        } else {
            // The cap keeps the cast to int in range for a tween that loops forever.
            index = static_cast<int>(std::min(k, 1e9));
            local = inner - k * duration;
        }
    } else {
        // With no length there is nothing to divide by, so go straight to the last loop. Eased
        // then gives progress 1, which shows the end value.
        index = std::max(loops, 1) - 1;
    }
    if (index > loop) {
        // Show the end of the loop shown last, then start over; loops that a long frame skips entirely are not
        // shown (their callbacks do not run).
        ApplyLoop(loop, duration);
        // Only Restart rewinds the parts. In a yoyo loop a sequence walks back from where it
        // stands, so it needs its m_local and fired flags kept.
        if (loopType == LoopType::Restart) ResetChildren();
        loop = index;
    } else if (index < loop) {
        // Time can run backwards here when a sequence above plays a yoyo loop, or when
        // ResetChildren rewinds a part.
        loop = index;
    }
    ApplyLoop(index, local);
    // completed is set before the callback and stays set until Reset, so showing the end again
    // does not run onComplete twice. A lost target ends the tween without completing it.
    if (!completed && !targetLost && loops >= 0 && time >= FullDuration()) {
        completed = true;
        if (onComplete) onComplete();
    }
}

void TweenNode::ApplyLoop(int index, double local) {
    // Odd loops of a yoyo are mirrored: with duration 0.5, local 0.1 in loop 1 shows the value at
    // 0.4.
    Apply(loopType == LoopType::Yoyo && index % 2 == 1 ? duration - local : local);
}

// ------------------------------------------------------------------------------------------------ sequences

bool SequenceNode::Drives(const Object& target) const {
    if (TweenNode::Drives(target)) return true;
    return std::any_of(m_items.begin(), m_items.end(), [&](const Item& i) { return i.node->Drives(target); });
}

void SequenceNode::Add(double at, std::unique_ptr<TweenNode> node, bool join) {
    // An endless part has an infinite FullDuration, which Recompute would pass on to the
    // sequence's own duration.
    if (node->loops < 0) {
        Log::Warning("a tween that loops forever cannot be part of a sequence; it plays once");
        node->loops = 1;
    }
    double start = at;
    // AppendInterval leaves m_lastStart alone, so a join right after an interval starts with the
    // item before that interval.
    if (join) {
        start = m_lastStart;
    } else if (at < 0) {
        start = EndTime();
    }
    if (!join) m_lastStart = start;
    node->parent = this;
    m_items.push_back({start, std::move(node)});
    Recompute();
}

void SequenceNode::PrependInterval(double seconds) {
    // Everything shifts together, m_lastStart too, so a later join still lines up. A part at 0 to
    // 0.5 with 0.25 prepended runs from 0.25 to 0.75; in an empty sequence, m_intervalEnd alone
    // gives the pause its length.
    for (Item& item : m_items) item.start += seconds;
    m_lastStart += seconds;
    m_intervalEnd += seconds;
    Recompute();
}

void SequenceNode::Recompute() {
    // The length is the latest end among the intervals and the parts, with their delays and loops
    // counted. The change then climbs through the parents, since a nested sequence's length is
    // part of theirs.
    double end = m_intervalEnd;
    for (const Item& item : m_items) end = std::max(end, item.start + item.node->FullDuration());
    duration = static_cast<float>(end);
    if (parent) parent->Recompute();
}

void SequenceNode::Apply(double local) {
    const double old = m_local;
    m_local = local;
    // m_local is -1 before the first step and after a reset, so a new pass starts in this forward
    // branch.
    if (local >= old) {
        for (Item& item : m_items) {
            if (local < item.start) continue;   // not reached yet: its start values are read when it is
            TweenNode& node = *item.node;
            if (node.IsCallback()) {
                // A callback runs once per forward pass; fired is cleared when time moves back
                // before it or the children are reset.
                if (!item.fired) {
                    item.fired = true;
                    node.GoTo(0);
                }
                continue;
            }
            const double full = node.FullDuration();
            // Leave a finished part alone once an earlier step was past its end, or it would keep
            // writing over values set since. completed is not enough by itself: it stays set after
            // a yoyo, when the part must be driven forward again.
            if (node.targetLost || (node.completed && old > item.start + full)) continue;
            // Clamping makes a part land exactly on its end: one that starts at 0.5 and lasts 0.25
            // gets 0.25 at local 0.8, not 0.3, and so completes.
            node.GoTo(std::min(local - item.start, full));
        }
        return;
    }
    // Backwards (a yoyo loop): latest parts first, so earlier ones end up showing their values.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        TweenNode& node = *it->node;
        if (node.IsCallback()) {
            // Callbacks do not run on the way back. Passing before one only arms it again for the
            // next forward pass.
            if (local < it->start) it->fired = false;
            continue;
        }
        // A part not reached before has captured no start values, and driving it now would capture
        // them at the wrong moment.
        if (old < it->start || node.targetLost) continue;
        node.GoTo(std::clamp(local - it->start, 0.0, node.FullDuration()));
    }
}

void SequenceNode::ResetChildren() {
    // Rewinding latest first leaves the earliest part's start value showing when several drive the
    // same property.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        it->fired = false;
        // GoTo shows nothing before the delay is over, so the rewind aims at the delay itself,
        // which is local time 0. Only property nodes set begun; a nested sequence rewinds its own
        // parts through Reset.
        if (it->node->begun && !it->node->IsCallback() && !it->node->targetLost) it->node->GoTo(it->node->delay);
        it->node->Reset();
    }
    m_local = -1.0;
}

// ------------------------------------------------------------------------------------------------ the system

TweenSystem::TweenSystem() = default;
// Defined here, where TweenNode is a complete type, because destroying the roots deletes their
// nodes.
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<TweenSystem>() : nullptr;
}

void TweenSystem::LateFrame() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    const Time& time = engine->GetTime();
    Advance(time.DeltaTime(), time.UnscaledDeltaTime());
}

void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
    // While this is set, Add puts new tweens in m_pending, so m_roots does not grow and the Root
    // reference held by the loop stays valid.
    m_advancing = true;
    for (size_t i = 0; i < m_roots.size(); ++i) {
        Root& root = m_roots[i];
        if (!root.node || root.killed || root.paused) continue;
        // A tween made since the last step shows its start this frame and advances from the next.
        const bool fresh = root.createdTick == m_tick;
        Step(root, fresh ? 0.0 : (root.time == TweenTime::Unscaled ? unscaledDelta : scaledDelta));
    }
    Flush();
    // Raised after Flush: a tween made between two passes carries the coming pass's tick and gets
    // delta 0, while one made by a callback in this pass carries the old tick and moves in its
    // first step.
    ++m_tick;
}

void TweenSystem::Flush() {
    // Callbacks run here may kill or make tweens; while this runs, kills only mark and new tweens wait.
    m_advancing = true;
    // Repeats until a walk finds nothing to finish, since an onKill may kill a root the walk has
    // already passed. Indexing is needed because onKill may also append to m_pending.
    for (bool again = true; again;) {
        again = false;
        for (auto* list : {&m_roots, &m_pending}) {
            for (size_t i = 0; i < list->size(); ++i) {
                if ((*list)[i].killed && (*list)[i].node) {
                    Finish((*list)[i]);
                    again = true;
                }
            }
        }
    }
    // Empty roots were either finished above or had their node moved into a sequence by Adopt.
    std::erase_if(m_roots, [](const Root& r) { return !r.node; });
    for (Root& root : m_pending) {
        if (root.node) m_roots.push_back(std::move(root));
    }
    m_pending.clear();
    m_advancing = false;
}

void TweenSystem::Step(Root& root, double delta) {
    TweenNode& node = *root.node;
    // hasLink tells a link that has died from one that was never set. The tween ends before this
    // step shows anything, without onComplete.
    if (node.hasLink && !node.link) {
        root.killed = true;
        return;
    }
    root.running = true;
    root.elapsed += delta;
    node.GoTo(root.elapsed);
    root.running = false;
    // A callback asked to complete the tween during the GoTo above, so the jump to the end happens
    // only now that GoTo has returned. Further kills from its callbacks do nothing, because killed
    // is already set.
    if (root.killed && root.completeWhenKilled && !node.completed && !node.targetLost) {
        root.completeWhenKilled = false;
        node.GoTo(node.FullDuration());
    }
    // A lone property whose target died is over; parts of a sequence are skipped by the sequence instead.
    if (node.completed || node.targetLost) root.killed = true;
}

void TweenSystem::Finish(Root& root) {
    // The node is taken out first: onKill may add tweens and so move the roots, after which root
    // must not be touched. Unregistering before the call makes the tween's handles inactive inside
    // onKill.
    std::unique_ptr<TweenNode> node = std::move(root.node);
    Unregister(*node);
    if (node->onKill) node->onKill();
}

void TweenSystem::Register(TweenNode& node) {
    m_nodes[node.id] = &node;
    if (node.IsSequence()) {
        for (const auto& item : static_cast<SequenceNode&>(node).Items()) Register(*item.node);
    }
}

// Parts are erased along with their sequence, or Lookup would return pointers to deleted nodes.
void TweenSystem::Unregister(TweenNode& node) {
    m_nodes.erase(node.id);
    if (node.IsSequence()) {
        for (const auto& item : static_cast<SequenceNode&>(node).Items()) Unregister(*item.node);
    }
}

size_t TweenSystem::ActiveCount() const {
    size_t count = 0;
    for (const auto* list : {&m_roots, &m_pending}) {
        // Paused tweens count; killed ones still waiting for Flush do not.
        for (const Root& root : *list) count += root.node && !root.killed;
    }
    return count;
}

Tween TweenSystem::Add(std::unique_ptr<TweenNode> node) {
    // Counting starts at 1, which leaves 0 to mean a handle without a tween.
    node->id = ++s_nextId;
    const uint64_t id = node->id;
    Register(*node);
    Root root;
    root.node = std::move(node);
    root.createdTick = m_tick;
    (m_advancing ? m_pending : m_roots).push_back(std::move(root));
    return Tween(id);
}

Sequence TweenSystem::NewSequence() { return Sequence(Add(std::make_unique<SequenceNode>()).Id()); }

TweenNode* TweenSystem::Lookup(uint64_t id) const {
    auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : it->second;
}

// Finds top-level tweens only; a part of a sequence is reached through Lookup. The pointer holds
// only until the lists change.
TweenSystem::Root* TweenSystem::FindRoot(uint64_t id) {
    for (auto* list : {&m_roots, &m_pending}) {
        for (Root& root : *list) {
            if (root.node && root.node->id == id) return &root;
        }
    }
    return nullptr;
}

const TweenSystem::Root* TweenSystem::FindRoot(uint64_t id) const {
    return const_cast<TweenSystem*>(this)->FindRoot(id);
}

void TweenSystem::Kill(uint64_t id, bool complete) {
    Root* root = FindRoot(id);
    if (!root) {
        if (Lookup(id)) Log::Warning("a tween inside a sequence cannot be killed on its own; kill the sequence");
        return;
    }
    // The first kill decides: a later one asking for completion is ignored.
    if (root->killed) return;
    root->killed = true;
    if (complete) {
        if (root->running) {
            root->completeWhenKilled = true;   // Step completes it once its own callback returns
        } else if (!root->node->completed && !root->node->targetLost) {
            // Raised so that tweens made by these callbacks go to m_pending rather than growing
            // m_roots under root, and kills only mark. The old value is put back so a pass already
            // under way goes on as before.
            const bool wasAdvancing = m_advancing;
            m_advancing = true;
            root->running = true;
            root->node->GoTo(root->node->FullDuration());
            root->running = false;
            m_advancing = wasAdvancing;
        }
    }
    if (!m_advancing) Flush();
}

int TweenSystem::Kill(const Object& target, bool complete) {
    // Ids are gathered first because each Kill may flush and erase roots. A sequence is taken
    // whole when one of its parts drives the target.
    std::vector<uint64_t> ids;
    for (auto* list : {&m_roots, &m_pending}) {
        for (const Root& root : *list) {
            if (root.node && !root.killed && root.node->Drives(target)) ids.push_back(root.node->id);
        }
    }
    for (uint64_t id : ids) Kill(id, complete);
    return static_cast<int>(ids.size());
}

void TweenSystem::KillAll(bool complete) {
    std::vector<uint64_t> ids;
    for (auto* list : {&m_roots, &m_pending}) {
        for (const Root& root : *list) {
            if (root.node && !root.killed) ids.push_back(root.node->id);
        }
    }
    for (uint64_t id : ids) Kill(id, complete);
}

void TweenSystem::SetPaused(uint64_t id, bool paused) {
    if (Root* root = FindRoot(id)) root->paused = paused;
}

bool TweenSystem::IsPaused(uint64_t id) const {
    const Root* root = FindRoot(id);
    return root && root->paused;
}

void TweenSystem::SetTime(uint64_t id, TweenTime time) {
    if (Root* root = FindRoot(id)) root->time = time;
}

double TweenSystem::Elapsed(uint64_t id) const {
    const Root* root = FindRoot(id);
    return root ? root->elapsed : 0.0;
}

bool TweenSystem::Adopt(uint64_t sequence, uint64_t child, double at, bool join) {
    TweenNode* parent = Lookup(sequence);
    Root* root = FindRoot(child);
    if (!parent || !parent->IsSequence()) return false;
    if (!root || root->killed || root->node->started || child == sequence) {
        Log::Warning("only a tween made this frame and not yet in a sequence can be added to a sequence");
        return false;
    }
    // The emptied root is dropped by the next Flush (not now: the roots may be being walked).
    std::unique_ptr<TweenNode> node = std::move(root->node);
    // Moving the pointer does not move the node, so its entry in m_nodes and its handles remain
    // valid.
    static_cast<SequenceNode*>(parent)->Add(at, std::move(node), join);
    return true;
}

// ------------------------------------------------------------------------------------------------ handles

TweenNode* Tween::Node() const {
    TweenSystem* system = m_id ? TweenSystem::Find() : nullptr;
    return system ? system->Lookup(m_id) : nullptr;
}

bool Tween::IsActive() const { return Node() != nullptr; }

bool Tween::IsPlaying() const {
    TweenSystem* system = TweenSystem::Find();
    // IsActive is false when there is no system, so the pointer is followed only when it is set.
    return IsActive() && !system->IsPaused(m_id);
}

namespace {
void LengthChanged(TweenNode& node) {
    if (node.parent) node.parent->Recompute();
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (TweenNode* node = Node()) {
        node->ease = ease;
        // A curve takes precedence over ease in Eased, so it must go for the new ease to show.
        node->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenNode* node = Node()) node->curve = curve;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenNode* node = Node()) {
        node->delay = std::max(seconds, 0.f);
        LengthChanged(*node);
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenNode* node = Node()) {
        // Zero counts as one loop, and a negative count means forever only outside a sequence, the
        // same rule SequenceNode::Add keeps.
        node->loops = count < 0 ? (node->parent ? 1 : -1) : std::max(count, 1);
        node->loopType = type;
        LengthChanged(*node);
    }
    return *this;
}

Tween& Tween::SetUpdate(TweenTime time) {
    if (TweenSystem* system = TweenSystem::Find()) system->SetTime(m_id, time);
    return *this;
}

Tween& Tween::SetRelative() {
    // Read once, when the property first shows a value, so it must be set before then.
    if (TweenNode* node = Node()) node->SetRelative();
    return *this;
}

Tween& Tween::From() {
    if (TweenNode* node = Node()) node->SetFrom();
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    if (TweenNode* node = Node()) {
        node->link = Ref<Object>(const_cast<Object*>(&object));
        node->hasLink = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenNode* node = Node()) node->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenNode* node = Node()) node->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenSystem* system = m_id ? TweenSystem::Find() : nullptr) system->Kill(m_id, complete);
}

void Tween::Pause() {
    if (TweenSystem* system = TweenSystem::Find()) system->SetPaused(m_id, true);
}

void Tween::Play() {
    if (TweenSystem* system = TweenSystem::Find()) system->SetPaused(m_id, false);
}

float Tween::Duration() const {
    const TweenNode* node = Node();
    // The length of one loop, without the delay.
    return node ? node->duration : 0.f;
}

float Tween::Elapsed() const {
    TweenSystem* system = m_id ? TweenSystem::Find() : nullptr;
    // Runs through delay and loops, and is 0 for a part of a sequence, which has no root of its
    // own.
    return system ? static_cast<float>(system->Elapsed(m_id)) : 0.f;
}

void Sequence::Add(double time, const Tween& tween, bool join) {
    if (TweenSystem* system = TweenSystem::Find()) system->Adopt(m_id, tween.Id(), time, join);
}

Sequence& Sequence::Append(const Tween& tween) {
    // A negative time is the sign for appending; that is why Insert clamps its time to 0.
    Add(-1.0, tween, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Add(0.0, tween, true);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    Add(std::max(time, 0.f), tween, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenNode* node = Node(); node && node->IsSequence()) static_cast<SequenceNode*>(node)->AppendInterval(std::max(seconds, 0.f));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenNode* node = Node(); node && node->IsSequence()) static_cast<SequenceNode*>(node)->PrependInterval(std::max(seconds, 0.f));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // The callback is first added as a root of its own, then moved into the sequence like a tween.
    if (TweenSystem* system = TweenSystem::Find()) Append(system->Add(std::make_unique<CallbackNode>(std::move(callback))));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (TweenSystem* system = TweenSystem::Find()) Insert(time, system->Add(std::make_unique<CallbackNode>(std::move(callback))));
    return *this;
}

}  // namespace engine
