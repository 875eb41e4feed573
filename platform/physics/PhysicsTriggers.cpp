/*
 * Decides which objects may touch and turns the contacts of triggers into enter, stay and exit
 * callbacks. The pair filter keeps hopeless pairs out of Bullet's narrow phase; after a step
 * GatherOverlaps reads the remaining contacts into a sorted list, and DispatchTriggers merges it
 * with the pairs of the step before to see what is new, kept or gone. Callbacks may remove
 * colliders while pairs are being delivered, so pairs are marked dead in place instead of erased,
 * and targets are held through handles that are tested again after each call.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldParts.h"

namespace hl::detail {

// --- pairing ---------------------------------------------------------------------------------------

bool PhysicsWorld::ShouldPair(const ObjectTag& t0, const ObjectTag& t1) const noexcept {
    const BodySlot* b0 = t0.body;
    const BodySlot* b1 = t1.body;
    if (b0 != nullptr && b0 == b1) return false;  // parts of one body never meet
    // A body without solids has no collider that could be named as the other side of a contact.
    if (t0.kind == ObjectTag::Kind::Body && b0->solids.empty()) return false;
    if (t1.kind == ObjectTag::Kind::Body && b1->solids.empty()) return false;
    // A trigger needs a body on at least one side, and a kinematic one is enough; a static trigger
    // never pairs with a static collider.
    if (t0.kind == ObjectTag::Kind::Trigger || t1.kind == ObjectTag::Kind::Trigger) return b0 != nullptr || b1 != nullptr;
    const auto dynamic = [](const BodySlot* b) { return b != nullptr && !b->owner->IsKinematic(); };
    // Between solids at least one body must be dynamic, so kinematic against kinematic or static
    // makes no pair.
    return dynamic(b0) || dynamic(b1);
}

// Bullet asks this instead of its own test of groups and masks, so the groups given when an object
// is added do not decide pairing.
bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return PhysicsWorld::Get().ShouldPair(TagOf(o0), TagOf(o1));
}

// --- triggers --------------------------------------------------------------------------------------

void PhysicsWorld::GatherOverlaps() {
    found_.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const ObjectTag& t0 = TagOf(m->getBody0());
        const ObjectTag& t1 = TagOf(m->getBody1());
        const bool trigger0 = t0.kind == ObjectTag::Kind::Trigger;
        const bool trigger1 = t1.kind == ObjectTag::Kind::Trigger;
        if (!trigger0 && !trigger1) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            // Bullet keeps contact points for shapes that are near but still apart; only touching
            // or penetrating ones count as an overlap.
            if (point.getDistance() > 0.0f) continue;
            Collider* c0 = ColliderOf(t0, point.m_index0);
            Collider* c1 = ColliderOf(t1, point.m_index1);
            if (c0 == nullptr || c1 == nullptr) continue;
            // The trigger first; of two triggers the older one.
            const bool swap = trigger0 && trigger1 ? c1->serial_ < c0->serial_ : !trigger0;
            if (swap) std::swap(c0, c1);
            found_.push_back({c0, c1, c0->serial_, c1->serial_, Pair::State::Found});
        }
    }
    const auto before = [](const Pair& x, const Pair& y) { return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb; };
    // Several contact points of the same two colliders give equal entries. Sorting puts them side
    // by side for std::unique and also gives the order that the merge in DispatchTriggers depends
    // on.
    std::sort(found_.begin(), found_.end(), before);
    found_.erase(std::unique(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.sa == y.sa && x.sb == y.sb; }),
                 found_.end());
}

void PhysicsWorld::DispatchTriggers() {
    // Merge last step's pairs with this step's overlaps, both sorted by the colliders' serials.
    merged_.clear();
    std::size_t i = 0, j = 0;
    // For example, old pairs (1,5) and (2,3) with found pairs (2,3) and (4,6) give (1,5) leaving,
    // (2,3) live and (4,6) found, which are then sent as exit, stay and enter.
    while (i < pairs_.size() || j < found_.size()) {
        // Pairs ended since the last merge are dropped here. If the same colliders still overlap,
        // the pair comes in as found and enters anew.
        if (i < pairs_.size() && pairs_[i].state == Pair::State::Dead) {
            ++i;
            continue;
        }
        const bool takeOld = j == found_.size() ||
                             (i < pairs_.size() && (pairs_[i].sa != found_[j].sa ? pairs_[i].sa < found_[j].sa : pairs_[i].sb < found_[j].sb));
        const bool same = i < pairs_.size() && j < found_.size() && pairs_[i].sa == found_[j].sa && pairs_[i].sb == found_[j].sb;
        if (same) {
            merged_.push_back(pairs_[i]);
            merged_.back().state = Pair::State::Live;
            ++i;
            ++j;
        } else if (takeOld) {
            merged_.push_back(pairs_[i]);
            merged_.back().state = Pair::State::Leaving;
            ++i;
        } else {
            merged_.push_back(found_[j]);
            ++j;
        }
    }
    pairs_.swap(merged_);
    // Callbacks may end pairs (an exit goes out at once and the pair is marked dead), but they
    // never add any, so the list keeps its size and place while it is walked.
    ++dispatching_;
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
        switch (pairs_[k].state) {
            case Pair::State::Found:
                // Set before the call: if a callback removes one of the colliders, EndPairs must
                // see a live pair to send the exit that belongs to this enter.
                pairs_[k].state = Pair::State::Live;
                DeliverPair(k, TriggerEvent::Enter, true);
                break;
            case Pair::State::Live: DeliverPair(k, TriggerEvent::Stay, true); break;
            case Pair::State::Leaving:
                // Dead before the call, so that a removal inside the exit callback cannot send a
                // second exit. The exit is therefore delivered with stopWhenDead false, otherwise
                // it would stop at the first component.
                pairs_[k].state = Pair::State::Dead;
                DeliverPair(k, TriggerEvent::Exit, false);
                break;
            case Pair::State::Dead: break;
        }
    }
    --dispatching_;
}

// Ends each pair the collider is part of, with exits only if send is true. Entries stay in the
// list, which keeps the indices of a delivery further up the call stack valid.
void PhysicsWorld::EndPairs(const Collider& collider, bool send) {
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
        Pair& p = pairs_[k];
        if (p.a != &collider && p.b != &collider) continue;
        const Pair::State was = p.state;
        p.state = Pair::State::Dead;
        // A pair found this step but not yet announced ends without a word.
        if (send && (was == Pair::State::Live || was == Pair::State::Leaving)) DeliverPair(k, TriggerEvent::Exit, false);
    }
}

// Tells both sides, a first: on each side the collider's own object, then the object of its body
// if that is another one.
void PhysicsWorld::DeliverPair(std::size_t index, TriggerEvent event, bool stopWhenDead) {
    Collider* a = pairs_[index].a;
    Collider* b = pairs_[index].b;
    const Ref<Collider> refA(a);
    const Ref<Collider> refB(b);
    // The body's object of a collider: looked up now, or remembered for one that is leaving.
    const auto bodyObject = [this](const Collider& c) -> GameObject* {
        // RemoveCollider detaches the collider before its exits go out, so its body is taken from
        // leaving_. Removals can nest, hence the search from the newest entry.
        for (auto it = leaving_.rbegin(); it != leaving_.rend(); ++it) {
            if (it->collider == &c) return it->bodyObject.Get();
        }
        const Rigidbody* body = c.AttachedRigidbody();
        return body != nullptr ? &body->GetGameObject() : nullptr;
    };
    const auto sendAll = [&](Collider& self, Collider& other) {
        if (!refA || !refB) return;
        GameObject& own = self.GetGameObject();
        GameObject* bodyOwner = bodyObject(self);
        // The first Send may destroy the body's object, so the handle is tested before the second.
        const Ref<GameObject> bodyRef(bodyOwner);
        Send(own, other, event, refA, refB, index, stopWhenDead);
        if (bodyOwner != nullptr && bodyOwner != &own && bodyRef) Send(*bodyOwner, other, event, refA, refB, index, stopWhenDead);
    };
    sendAll(*a, *b);
    if (refA && refB) sendAll(*b, *a);
}

void PhysicsWorld::Send(GameObject& target, Collider& other, TriggerEvent event, const Ref<Collider>& a,
                        const Ref<Collider>& b, std::size_t index, bool stopWhenDead) {
    // A snapshot of handles: callbacks may add, destroy or move components of this object.
    const std::size_t base = snapshot_.size();
    for (const auto& c : target.Components()) snapshot_.emplace_back(c.get());
    const std::size_t end = snapshot_.size();
    for (std::size_t k = base; k < end; ++k) {
        if (!a || !b) break;
        // An enter or stay stops as soon as a callback has ended the pair, so later components are
        // not told of a contact that is already over.
        if (stopWhenDead && pairs_[index].state == Pair::State::Dead) break;
        Component* c = snapshot_[k].Get();
        if (c == nullptr) continue;
        switch (event) {
            case TriggerEvent::Enter: c->OnTriggerEnter(other); break;
            case TriggerEvent::Stay: c->OnTriggerStay(other); break;
            case TriggerEvent::Exit: c->OnTriggerExit(other); break;
        }
    }
    snapshot_.resize(base);
}

}  // namespace hl::detail
