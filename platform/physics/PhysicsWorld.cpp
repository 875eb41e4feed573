#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/render/MeshFilter.h"

namespace hl::detail {

namespace {

// Bullet's own heap traffic goes through these. Moving bodies make it free and allocate small
// blocks all the time (broadphase tree nodes, pair and contact storage), so freed blocks of up to a
// kilobyte are kept on per-size free lists and handed out again: steady steps then reach the heap
// not at all, and the count below is of real heap allocations. The lists only grow to the peak.
constexpr std::size_t kBlockHeader = 16;  // keeps the returned block 16-byte aligned
// Requests round up to whole granules: 40 bytes need 3 of them, so the block belongs to class 3
// and holds 48.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kSizeClasses = 65;  // class c holds blocks of c * 16 bytes; the last is "large"
// Counts trips to malloc, not blocks handed out again from a free list.
std::uint64_t gLibraryAllocations = 0;
// Heads of singly linked lists, one per class. The link to the next free block sits in the freed
// block's own first bytes, so the lists need no storage. No lock guards them: allocation has to
// stay on one thread.
void* gFreeBlocks[kSizeClasses] = {};

void* LibraryAlloc(std::size_t size) {
    // A request of zero bytes still gets one granule, which leaves room for the free-list link.
    const std::size_t wanted = std::max<std::size_t>(1, (size + kGranule - 1) / kGranule);
    // Up to 1008 bytes (63 granules) a block has a class of its own; from 1009 bytes on it counts
    // as large and goes back to the heap when freed.
    const std::size_t sizeClass = std::min(wanted, kSizeClasses - 1);
    if (sizeClass < kSizeClasses - 1 && gFreeBlocks[sizeClass] != nullptr) {
        void* block = gFreeBlocks[sizeClass];
        // Pops the head: the block's first bytes name the next free one.
        std::memcpy(&gFreeBlocks[sizeClass], block, sizeof(void*));
        return block;
    }
    ++gLibraryAllocations;
    // Small blocks get the full size of their class, so that any later request of that class fits
    // when the block is reused.
    const std::size_t bytes = sizeClass < kSizeClasses - 1 ? sizeClass * kGranule : size;
    auto* raw = static_cast<unsigned char*>(std::malloc(bytes + kBlockHeader));
    if (raw == nullptr) return nullptr;
    // The class is kept in the header because LibraryFree is given nothing but the pointer.
    std::memcpy(raw, &sizeClass, sizeof sizeClass);
    return raw + kBlockHeader;
}

void LibraryFree(void* block) {
    if (block == nullptr) return;
    // Steps back over the header, so the pointer must be one that LibraryAlloc returned.
    unsigned char* raw = static_cast<unsigned char*>(block) - kBlockHeader;
    std::size_t sizeClass = 0;
    std::memcpy(&sizeClass, raw, sizeof sizeClass);
    if (sizeClass < kSizeClasses - 1) {
        // Pushes the block as the new head. Its header keeps the class, so it can be handed out
        // again without being written anew.
        std::memcpy(block, &gFreeBlocks[sizeClass], sizeof(void*));
        gFreeBlocks[sizeClass] = block;
        return;
    }
    std::free(raw);
}

// Hooked before anything can allocate through Bullet, so every block it frees came from here.
[[maybe_unused]] const bool gLibraryAllocatorHooked = [] {
    btAlignedAllocSetCustom(&LibraryAlloc, &LibraryFree);
    return true;
}();

constexpr int kManifoldPool = 512;   // contact manifolds held ready
constexpr int kAlgorithmPool = 512;  // collision algorithms held ready
constexpr float kMaxRayDistance = 1.0e6f;  // an "infinite" ray is cut here

// Values 0.6 and 0.2 give 0.4, 0.2, 0.12 and 0.6 in the order of the cases.
float Combine(float a, float b, PhysicsCombine mode) noexcept {
    switch (mode) {
        case PhysicsCombine::Average: return 0.5f * (a + b);
        case PhysicsCombine::Minimum: return std::min(a, b);
        case PhysicsCombine::Multiply: return a * b;
        case PhysicsCombine::Maximum: return std::max(a, b);
    }
    // For a value outside the four modes; counts as Average.
    return 0.5f * (a + b);
}

// Material of a new contact point from the two colliders' materials.
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int /*part0*/, int index0,
                  const btCollisionObjectWrapper* wrap1, int /*part1*/, int index1) {
    // Bullet calls this for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which is why AddOwnObject
    // and UpdateBodySettings both set that flag.
    const Collider* c0 = PhysicsWorld::ColliderOf(TagOf(wrap0->getCollisionObject()), index0);
    const Collider* c1 = PhysicsWorld::ColliderOf(TagOf(wrap1->getCollisionObject()), index1);
    if (c0 == nullptr || c1 == nullptr) return false;
    const PhysicsMaterial& m0 = c0->Material();
    const PhysicsMaterial& m1 = c1->Material();
    // The order of the PhysicsCombine values is their precedence, so the larger mode wins: Average
    // against Multiply gives Multiply. Reordering the enum would change contacts.
    point.m_combinedFriction = Combine(m0.friction, m1.friction, std::max(m0.frictionCombine, m1.frictionCombine));
    // Clamped because a restitution above 1 would add speed at every bounce.
    point.m_combinedRestitution =
        Mathf::Clamp01(Combine(m0.bounciness, m1.bounciness, std::max(m0.bounceCombine, m1.bounceCombine)));
    return true;
}

}  // namespace

std::uint64_t PhysicsLibraryAllocations() noexcept { return gLibraryAllocations; }

// --- world -----------------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() {
    // Room for the lists used while stepping and dispatching, so that they need not grow in a step
    // of ordinary size.
    pairs_.reserve(64);
    found_.reserve(64);
    merged_.reserve(64);
    snapshot_.reserve(64);
    leaving_.reserve(8);
    CreateWorld();
}

PhysicsWorld::~PhysicsWorld() { DestroyWorld(); }

void PhysicsWorld::CreateWorld() {
    // Contact and algorithm pools for the few dozen bodies and colliders of a scene, not Bullet's
    // default thousands: the pools are set up whole when the world is made, at every start. Past
    // them Bullet takes blocks from LibraryAlloc, which recycles them.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    // ResetIfEmpty reads this to tell a world that has not moved yet from a used one.
    stepped_ = false;
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get());
    world_->setGravity(ToBt(gravity_));
    // Sleeping and static objects keep their boxes until the world moves them itself.
    world_->setForceUpdateAllAabbs(false);
    // With this callback set, Bullet no longer compares groups and masks for pairs; ShouldPair
    // alone decides.
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // A global of Bullet rather than a member of the world.
    gContactAddedCallback = &ContactAdded;
}

void PhysicsWorld::DestroyWorld() noexcept {
    // The world goes first, because its destructor still uses the broadphase and dispatcher to let
    // go of what is left in it. The others follow in the reverse order of their making.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
}

void PhysicsWorld::ResetIfEmpty() {
    // A world that is empty and never stepped is as good as a new one.
    if (!Empty() || (!stepped_ && gravity_ == Vec3(0.0f, -9.81f, 0.0f))) return;
    DestroyWorld();
    // Gravity set during the last run does not carry over to the next.
    gravity_ = Vec3(0.0f, -9.81f, 0.0f);
    // Pairs of the last run must not be merged with the overlaps of the new one.
    pairs_.clear();
    CreateWorld();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    // Kept beside Bullet's copy, because UpdateBodySettings hands it to bodies and CreateWorld to
    // a new world.
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // The world sets it only on awake bodies; sleeping ones wake to feel the change.
    for (auto& b : bodies_) {
        if (b->body) UpdateBodySettings(*b);
    }
}

// --- attachment ------------------------------------------------------------------------------------

BodySlot* PhysicsWorld::FindBody(const Collider& collider) const noexcept {
    // Starts at the collider's own object and climbs. A Rigidbody with no slot is not in the world
    // and is passed over, so the collider goes to the next body up. Null means that it stands
    // alone.
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
        const Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body != nullptr && body->slot_ != nullptr) return body->slot_;
    }
    return nullptr;
}

// Gives a new or detached slot its place: a trigger or a collider with no body gets its own
// object, a solid on a body joins that body's list. With rebuildBody false the caller has to call
// RebuildBody itself, as AddBody does once for all the colliders it takes over.
void PhysicsWorld::Attach(ColliderSlot& slot, BodySlot* body, bool rebuildBody) {
    const bool trigger = slot.owner->IsTrigger();
    // Set even if no shape comes of it, because RemoveBody finds a body's colliders by this field.
    slot.body = body;
    slot.tag.body = body;
    slot.tag.collider = &slot;
    slot.tag.kind = trigger ? ObjectTag::Kind::Trigger : ObjectTag::Kind::Static;
    const bool dynamicBody = body != nullptr && !body->owner->IsKinematic();
    // Triggers pass false: they ride the body on an object of their own, so their mesh may stay
    // concave.
    if (!BuildShape(slot, dynamicBody && !trigger)) return;  // nothing to collide with until it gets a shape
    if (trigger || body == nullptr) {
        AddOwnObject(slot);
        return;
    }
    slot.solidOnBody = true;
    body->solids.push_back(&slot);
    if (rebuildBody) RebuildBody(*body);
}

// Undoes Attach but leaves the shape with the slot. The body is rebuilt after the slot has left
// its list, so it has stopped using the shape before BuildShape or the slot's end frees it.
void PhysicsWorld::Detach(ColliderSlot& slot) {
    RemoveOwnObject(slot);
    BodySlot* body = slot.body;
    const bool wasSolid = slot.solidOnBody;
    slot.solidOnBody = false;
    slot.body = nullptr;
    slot.tag.body = nullptr;
    if (wasSolid && body != nullptr) {
        std::erase(body->solids, &slot);
        RebuildBody(*body);
    }
}

void PhysicsWorld::PlaceOwnObject(ColliderSlot& slot) {
    const btTransform pose = ShapePose(*slot.owner);
    slot.object->setWorldTransform(pose);
    // Set along with the pose, so that the object does not seem to travel from the old place to
    // the new one.
    slot.object->setInterpolationWorldTransform(pose);
    slot.seen = slot.owner->GetTransform().LocalToWorldMatrix();
}

// Needs the shape, body and tag kind that Attach has set before.
void PhysicsWorld::AddOwnObject(ColliderSlot& slot) {
    slot.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *slot.object;
    o.setCollisionShape(slot.shape.get());
    o.setUserPointer(&slot.tag);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    const bool trigger = slot.tag.kind == ObjectTag::Kind::Trigger;
    // Contacts are still found but push nothing; GatherOverlaps reads them.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger riding a body is moved by the world each step, like a kinematic body; the others
    // stay put until their transform moves.
    flags |= slot.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    PlaceOwnObject(slot);
    // ShouldPair picks the pairs. The mask that admits everything lets rays reach the object, and
    // RayFilter then decides whether it counts.
    const int group = trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter;
    world_->addCollisionObject(&o, group, btBroadphaseProxy::AllFilter);
    // Bullet skips a pair when both sides are asleep. A rider stays awake so that its overlaps go
    // on being found; an object at rest leaves that to the other side.
    o.forceActivationState(slot.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    slot.inWorld = true;
}

// Does nothing for a slot without an object, such as a solid on a body, so Detach can call it for
// any slot.
void PhysicsWorld::RemoveOwnObject(ColliderSlot& slot) noexcept {
    if (slot.object && slot.inWorld) world_->removeCollisionObject(slot.object.get());
    slot.inWorld = false;
    slot.object.reset();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.slot_ != nullptr) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->owner = &collider;
    collider.slot_ = slot.get();
    // A mesh collider with no mesh takes the one from its object's MeshFilter and keeps it from
    // then on.
    if (auto* meshCollider = dynamic_cast<MeshCollider*>(&collider); meshCollider != nullptr && !meshCollider->mesh_) {
        if (const auto* filter = collider.GetComponent<MeshFilter>()) meshCollider->mesh_ = filter->mesh;
    }
    // Stays good after the move below: the pointer changes hands, the slot stays where it is.
    ColliderSlot& s = *slot;
    colliders_.push_back(std::move(slot));
    Attach(s, FindBody(collider));
}

// Takes the collider out first and ends its trigger pairs after that. The slot is gone by the time
// exits go out, so a callback that removes the same collider again finds nothing to do.
void PhysicsWorld::RemoveCollider(Collider& collider, bool sendExits) {
    ColliderSlot* slot = collider.slot_;
    if (slot == nullptr) return;
    // Taken before Detach clears slot->body, since the exits still have to reach the body's
    // object.
    const Ref<GameObject> bodyObject(slot->body != nullptr ? &slot->body->owner->GetGameObject() : nullptr);
    Detach(*slot);
    collider.slot_ = nullptr;
    std::erase_if(colliders_, [slot](const std::unique_ptr<ColliderSlot>& s) { return s.get() == slot; });
    // DeliverPair looks here for the body's object of a collider that is already detached. The
    // list works as a stack, because an exit callback may remove further colliders.
    leaving_.push_back({&collider, bodyObject});
    EndPairs(collider, sendExits);
    leaving_.pop_back();
}

// Renews everything: the body it belongs to, its shape and its object. Trigger pairs name the
// collider and not its slot, so they are kept, and an overlap that lasts goes on as Stay.
void PhysicsWorld::RebuildCollider(Collider& collider) {
    ColliderSlot* slot = collider.slot_;
    if (slot == nullptr) return;
    Detach(*slot);
    Attach(*slot, FindBody(collider));
}

// Follows a change to the mesh's data. A triangle mesh with the same counts is updated in place,
// which spares building a new tree; a hull, other counts or another mesh mean a full rebuild.
void PhysicsWorld::RefreshMesh(MeshCollider& collider) {
    ColliderSlot* slot = collider.slot_;
    const Mesh* mesh = collider.mesh_.get();
    // CheckMesh comes last because it walks every index. A mesh that fails it takes the rebuild
    // path, which leaves the slot without a shape.
    const bool inPlace = slot != nullptr && mesh != nullptr && slot->shape && slot->meshInterface &&
                         slot->desc.kind == ShapeDesc::Kind::Mesh && slot->desc.mesh == mesh &&
                         slot->vertices.size() == mesh->vertices.size() * 3 &&
                         slot->indices.size() == (mesh->indices.size() / 3) * 3 &&
                         CheckMesh(*mesh, collider, slot->meshWarned);
    if (!inPlace) {
        RebuildCollider(collider);
        return;
    }
    CookMesh(*slot, *mesh);  // same counts: copies into the storage Bullet already reads
    // The scale set on the interface when the shape was built, even if the transform has changed
    // since; PushTransforms deals with that.
    const Vec3 scale = slot->builtScale;
    Vec3 min, max;
    // The quantised tree is laid out within the box passed to refitTree, so the box must hold all
    // the vertices at the scale of the interface.
    mesh->Bounds(min, max);
    auto* shape = static_cast<btBvhTriangleMeshShape*>(slot->shape.get());
    // Refitting also recomputes the shape's local bounds (six passes over every triangle), so they
    // are not recomputed again here.
    shape->refitTree(ToBt(min * scale), ToBt(max * scale));
    collider.cookedVersion_ = mesh->Version();
    if (slot->object && slot->inWorld) {
        // The box may have changed although the object did not move, and the step does not refresh
        // objects at rest.
        world_->updateSingleAabb(slot->object.get());
    } else if (slot->solidOnBody && slot->body != nullptr) {
        // A compound keeps a stored box around its children, so that one is renewed before the
        // body's box in the world.
        if (slot->body->compound) slot->body->compound->recalculateLocalAabb();
        if (slot->body->inWorld) world_->updateSingleAabb(slot->body->body.get());
    }
}

// --- queries ---------------------------------------------------------------------------------------

namespace {
// Keeps the closest hit as Bullet's own callback does, and beside it the collider that was hit.
struct RayFilter final : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, bool withTriggers)
        : ClosestRayResultCallback(from, to), hitTriggers(withTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag& tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (tag.kind == ObjectTag::Kind::Trigger && !hitTriggers) return false;
        // A body without colliders is still in the world, with a placeholder as its shape.
        if (tag.kind == ObjectTag::Kind::Body && tag.body->solids.empty()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a child of a compound Bullet puts the child's index in this field. A lone convex
        // shape comes without shape info, which gives -1.
        const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(TagOf(result.m_collisionObject), index);
        // Returning the fraction reached so far leaves the ray as long as it was, as if nothing
        // had been hit.
        if (c == nullptr) return m_closestHitFraction;
        // Bullet reports hits no farther than the closest so far, so the collider stored last
        // belongs to the point and normal that are kept.
        collider = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    bool hitTriggers;
    Collider* collider = nullptr;
};
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    const float length = std::min(maxDistance, kMaxRayDistance);
    // Written as a negation so that a NaN length is refused too. The direction is expected to have
    // unit length; one shorter than half, such as a zero vector, is no ray.
    if (!(length > 0.0f) || glm::length(ray.direction) < 0.5f) return false;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + ray.direction * length);
    RayFilter filter(from, to, triggers == QueryTriggers::Collide);
    world_->rayTest(from, to, filter);
    // On a miss the caller's hit is left untouched.
    if (!filter.hasHit() || filter.collider == nullptr) return false;
    hit.point = ToVec(filter.m_hitPointWorld);
    hit.normal = Mathf::Normalize(ToVec(filter.m_hitNormalWorld));
    // The fraction runs from 0 to 1 over the cut length: 0.25 of a ray of 40 is 10.
    hit.distance = filter.m_closestHitFraction * length;
    hit.collider = filter.collider;
    hit.rigidbody = filter.collider->AttachedRigidbody();
    return true;
}

// The collider's world box at the pose Bullet has now, which lags behind a transform moved since
// the last sync. A collider with no shape or no place in the world gives a box of zeros.
void PhysicsWorld::Bounds(const ColliderSlot& slot, Vec3& min, Vec3& max) const noexcept {
    min = max = Vec3(0.0f);
    if (!slot.shape) return;
    btVector3 lo, hi;
    if (slot.object && slot.inWorld) {
        slot.shape->getAabb(slot.object->getWorldTransform(), lo, hi);
    } else if (slot.solidOnBody && slot.body != nullptr && slot.body->compound) {
        const auto it = std::find(slot.body->solids.begin(), slot.body->solids.end(), &slot);
        const int index = static_cast<int>(it - slot.body->solids.begin());
        slot.shape->getAabb(slot.body->body->getWorldTransform() * slot.body->compound->getChildTransform(index), lo, hi);
    } else if (slot.solidOnBody && slot.body != nullptr && slot.body->body) {
        // A lone convex shape: the body's frame is the shape's own, so no child transform comes
        // in.
        slot.shape->getAabb(slot.body->body->getWorldTransform(), lo, hi);
    } else {
        return;
    }
    min = ToVec(lo);
    max = ToVec(hi);
}

// Leads from a Bullet object back to a collider. A trigger or static object has one, named by its
// tag; a body may have several, and childIndex is then a place in solids. Null for a body without
// solids, which callers treat as nothing there.
Collider* PhysicsWorld::ColliderOf(const ObjectTag& tag, int childIndex) noexcept {
    if (tag.kind != ObjectTag::Kind::Body) return tag.collider != nullptr ? tag.collider->owner : nullptr;
    const auto& solids = tag.body->solids;
    if (solids.empty()) return nullptr;
    // A mesh child reports its triangle rather than its place in the compound; one child is unambiguous.
    if (solids.size() == 1 || childIndex < 0 || static_cast<std::size_t>(childIndex) >= solids.size()) return solids[0]->owner;
    return solids[static_cast<std::size_t>(childIndex)]->owner;
}

}  // namespace hl::detail
