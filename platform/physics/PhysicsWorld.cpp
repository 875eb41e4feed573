/*
 * Runs the Bullet simulation behind the engine's colliders, rigidbodies and joints, which join it
 * as slots. Solid colliders under a body make up that body's shape, while triggers and bodiless
 * colliders get a collision object of their own. Step pushes moved transforms to Bullet, builds
 * waiting joints, simulates once, writes dynamic poses back, then gathers trigger overlaps and
 * sends the callbacks. Bullet objects carry an ObjectTag as user pointer, which leads pairing,
 * contact materials, ray casts and overlaps back to the slots. A body whose shape changes leaves
 * the world and joins again, and its joints are rebuilt afterwards.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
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
constexpr float kLinearSleepSpeed = 0.2f;  // m/s under which a body may fall asleep
constexpr float kAngularSleepSpeed = 0.25f;  // rad/s
// Convex meshes with more points than this are simplified first, as each contact test walks the
// hull's points.
constexpr int kMaxHullPoints = 64;
constexpr float kMinExtent = 1.0e-4f;  // shapes never shrink below this (a zero box is a point)
// Upper bound of the collision margin; small boxes and hulls use a fraction of their size instead.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMaxSwingDegrees = 89.0f;  // the swing decomposition breaks down at 90
constexpr float kScaleTolerance = 1.0e-5f;

btTransform Pose(const Vec3& position, const Quat& rotation) { return btTransform(ToBt(rotation), ToBt(position)); }
btTransform ObjectPose(const Transform& t) { return Pose(t.Position(), t.Rotation()); }
// Shape sizes ignore the sign of the scale. ShapePose keeps it, so a mirrored object still has its
// collider's centre on the mirrored side.
Vec3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }
// Keeps rounding in the computed world scale from forcing a rebuild of shapes. The slack is
// relative above 1 and absolute below it: at a scale of 100 it is 0.001, at 0.5 it is 0.00001.
bool SameScale(const Vec3& a, const Vec3& b) noexcept {
    return std::abs(a.x - b.x) <= kScaleTolerance * std::max(1.0f, std::abs(b.x)) &&
           std::abs(a.y - b.y) <= kScaleTolerance * std::max(1.0f, std::abs(b.y)) &&
           std::abs(a.z - b.z) <= kScaleTolerance * std::max(1.0f, std::abs(b.z));
}

// The shape's world pose: its object's pose moved by the scaled centre.
btTransform ShapePose(const Collider& c) {
    const Transform& t = c.GetTransform();
    // Scaled first, then turned: centre (1, 0, 0) at scale 2 under a quarter turn about z ends up
    // 2 along y from the object.
    const Vec3 offset = t.Rotation() * (c.Center() * t.LossyScale());
    return Pose(t.Position() + offset, t.Rotation());
}

// Bodies and own objects both get their tag before they join the world, so the pointer is not
// checked. The tag lives in the slot, which must therefore outlast the object's stay in the world.
const ObjectTag& TagOf(const btCollisionObject* object) { return *static_cast<const ObjectTag*>(object->getUserPointer()); }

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

// Drag as "divide the velocity by (1 + drag * step) each step", in Bullet's per-second damping terms.
float DampingFor(float drag, float step) noexcept {
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    // Bullet multiplies the velocity by (1 - damping)^step, and this solves for the damping. Drag
    // 1 at a step of 0.02 gives 1 - 1.02^-50, about 0.63, and 0.37^0.02 is again about 1 / 1.02.
    return Mathf::Clamp01(1.0f - std::pow(1.0f + drag * step, -1.0f / step));
}

// Any unit vector at right angles to v.
Vec3 Perpendicular(const Vec3& v) noexcept {
    // v is expected to have unit length. The helper axis is x unless v runs close to it, since the
    // cross product of parallel vectors is zero and cannot be normalized.
    const Vec3 other = std::abs(v.x) < 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    return glm::normalize(glm::cross(v, other));
}

// The three vectors become the columns, but btMatrix3x3 takes its values row by row, so their
// parts are interleaved.
btMatrix3x3 Basis(const Vec3& x, const Vec3& y, const Vec3& z) {
    return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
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

// --- shapes ----------------------------------------------------------------------------------------

void PhysicsWorld::CookMesh(ColliderSlot& slot, const Mesh& mesh) {
    // Bullet reads the slot's copies and not the mesh, so the mesh can be edited without Bullet
    // seeing it half done.
    const std::size_t vertexCount = mesh.vertices.size();
    // Indices after the last whole triangle are ignored: 8 of them make 2 triangles.
    const std::size_t triangleCount = mesh.indices.size() / 3;
    // With the counts unchanged the resizes below move nothing, so the interface's pointers into
    // both vectors stay good and it can be kept.
    const bool sameCounts = slot.meshInterface && slot.vertices.size() == vertexCount * 3 &&
                            slot.indices.size() == triangleCount * 3;
    slot.vertices.resize(vertexCount * 3);
    slot.indices.resize(triangleCount * 3);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        slot.vertices[i * 3 + 0] = mesh.vertices[i].x;
        slot.vertices[i * 3 + 1] = mesh.vertices[i].y;
        slot.vertices[i * 3 + 2] = mesh.vertices[i].z;
    }
    for (std::size_t i = 0; i < triangleCount * 3; ++i) slot.indices[i] = static_cast<int>(mesh.indices[i]);
    // The interface holds raw pointers and counts, so it is made after both vectors have their
    // final size.
    if (!sameCounts) {
        slot.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(triangleCount), slot.indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertexCount), slot.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    }
}

namespace {
// A mesh the physics can read safely: triangles whose indices all name a vertex.
bool CheckMesh(const Mesh& mesh, const Collider& owner, bool& warned) {
    // The caller passes one flag per slot, shared with the convex warning in BuildShape, so a slot
    // logs the first of these messages and then keeps quiet.
    const std::size_t triangleCount = mesh.indices.size() / 3;
    bool ok = triangleCount > 0 && mesh.vertices.size() >= 3;
    // Stops at the first bad index. Bullet reads vertices by these indices unchecked, so a bad one
    // must not get past this point.
    for (std::size_t i = 0; ok && i < triangleCount * 3; ++i) ok = mesh.indices[i] < mesh.vertices.size();
    if (!ok && !warned) {
        warned = true;
        Debug::LogError("mesh collider on \"" + owner.GetGameObject().name + "\": mesh \"" + mesh.name +
                        "\" has no triangles or an index past its vertices; the collider stays empty");
    }
    return ok;
}
}  // namespace

// Makes the slot's shape from a fresh description of its collider at the current world scale. The
// old shape is freed here, so nothing in the world may still use it. Returns false with no shape
// when the mesh cannot be used. onDynamicBody turns a concave mesh into a hull, because Bullet's
// triangle mesh shape is for objects the simulation does not move.
bool PhysicsWorld::BuildShape(ColliderSlot& slot, bool onDynamicBody) {
    Collider& owner = *slot.owner;
    slot.desc = owner.Describe();
    const ShapeDesc& d = slot.desc;
    const Vec3 scale = AbsScale(owner.GetTransform());
    // PushTransforms compares against this to notice a change of scale, which needs new shapes.
    slot.builtScale = scale;
    slot.shape.reset();
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            // Half extents: size 2 at scale 3 gives 3. A flat side is raised to kMinExtent.
            const Vec3 half = glm::max(glm::abs(d.size) * scale * 0.5f, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // A box keeps its margin inside its extents, so a thin one needs a small margin: a
            // smallest half extent of 0.05 gives 0.01.
            box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
            slot.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1,
            // 3, 2) gives 1.5.
            const float r = std::max(std::abs(d.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            slot.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            // 0, 1 and 2 stand for x, y and z; other values are pulled to the nearest of them.
            const int axis = std::clamp(d.direction, 0, 2);
            // The larger scale of the two axes across the capsule; for y these are z and x.
            const float cross = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(std::abs(d.radius) * cross, kMinExtent);
            // Bullet wants the distance between the centres of the caps, not the whole height:
            // height 2 with radius 0.5 gives 1. A height below the diameter gives 0, which is a
            // sphere.
            const float between = std::max(0.0f, std::abs(d.height) * scale[axis] - 2.0f * r);
            if (axis == 0) slot.shape = std::make_unique<btCapsuleShapeX>(r, between);
            else if (axis == 1) slot.shape = std::make_unique<btCapsuleShape>(r, between);
            else slot.shape = std::make_unique<btCapsuleShapeZ>(r, between);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            // The cast relies on a Mesh description coming from a MeshCollider.
            auto& meshCollider = static_cast<MeshCollider&>(owner);
            const Mesh* mesh = d.mesh;
            if (mesh == nullptr || !CheckMesh(*mesh, owner, slot.meshWarned)) {
                // The slot has no shape now, so the version cooked before no longer counts.
                meshCollider.cookedVersion_ = 0;
                return false;
            }
            bool convex = d.convex;
            if (!convex && onDynamicBody) {
                if (!slot.meshWarned) {
                    slot.meshWarned = true;
                    Debug::LogWarning("mesh collider on \"" + owner.GetGameObject().name +
                                      "\" moves with a dynamic body; it is taken as convex");
                }
                convex = true;
            }
            if (convex) {
                // The shape copies the points, reading them at a stride of one Vec3.
                auto hull = std::make_unique<btConvexHullShape>(&mesh->vertices[0].x, static_cast<int>(mesh->vertices.size()),
                                                                static_cast<int>(sizeof(Vec3)));
                if (hull->getNumPoints() > kMaxHullPoints) {
                    // Works on the unscaled points; the scale is set on whichever hull is left.
                    // The reduced vertices are btVector3, hence the other stride.
                    btShapeHull reducer(hull.get());
                    reducer.buildHull(hull->getMargin());
                    hull = std::make_unique<btConvexHullShape>(&reducer.getVertexPointer()->x(), reducer.numVertices(),
                                                               static_cast<int>(sizeof(btVector3)));
                }
                hull->setLocalScaling(ToBt(scale));
                // A hull's margin lies outside its points and would make a small object visibly
                // fat: at scale 0.1 it shrinks to 0.01.
                hull->setMargin(std::min(kDefaultMargin, 0.1f * std::min({scale.x, scale.y, scale.z})));
                slot.shape = std::move(hull);
                // A hull has its own points, so the buffers of an earlier triangle mesh can go.
                // RefreshMesh takes the missing interface as a sign to rebuild.
                slot.meshInterface.reset();
                slot.vertices.clear();
                slot.indices.clear();
            } else {
                slot.meshInterface.reset();  // a fresh interface: the shape below keeps a pointer to it
                CookMesh(slot, *mesh);
                // The scale sits on the interface and the cooked vertices stay in mesh space, so
                // RefreshMesh can copy new ones in as they are.
                slot.meshInterface->setScaling(ToBt(scale));
                // The two flags ask for a quantised tree and for building it right away.
                slot.shape = std::make_unique<btBvhTriangleMeshShape>(slot.meshInterface.get(), true, true);
            }
            meshCollider.cookedVersion_ = mesh->Version();
            break;
        }
    }
    return true;
}

// Used to share a body's mass among the children of its compound. Spheres and capsules are exact;
// the rest count as their local bounding box, which overstates most meshes. A slot with no shape
// has no volume.
float PhysicsWorld::Volume(const ColliderSlot& slot) noexcept {
    const btCollisionShape* shape = slot.shape.get();
    if (shape == nullptr) return 0.0f;
    btVector3 min, max;
    switch (slot.desc.kind) {
        case ShapeDesc::Kind::Sphere: {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius();
            return 4.0f / 3.0f * Mathf::kPi * r * r * r;
        }
        case ShapeDesc::Kind::Capsule: {
            // The x and z capsules derive from btCapsuleShape, so one cast serves all three
            // directions.
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const float r = capsule->getRadius();
            // The cylinder plus both caps as one sphere: radius 0.5 and half height 0.5 give 0.785
            // + 0.524, about 1.31.
            return Mathf::kPi * r * r * (2.0f * capsule->getHalfHeight() + 4.0f / 3.0f * r);
        }
        default:
            shape->getAabb(btTransform::getIdentity(), min, max);
            const btVector3 e = max - min;
            return std::max(0.0f, e.x() * e.y() * e.z());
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

// --- bodies ----------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.slot_ != nullptr) return;
    auto slot = std::make_unique<BodySlot>();
    BodySlot& b = *slot;
    b.owner = &rigidbody;
    b.tag.kind = ObjectTag::Kind::Body;
    b.tag.body = &b;
    // Set before the loop below, because FindBody passes over bodies without a slot.
    rigidbody.slot_ = &b;
    bodies_.push_back(std::move(slot));
    // Colliders below that now move with this body rather than a body further up or the world.
    scratch_.clear();
    rigidbody.GetGameObject().GetComponentsInChildren<Collider>(scratch_, false);
    for (Collider* c : scratch_) {
        ColliderSlot* cs = c->slot_;
        // Colliders with a nearer body of their own stay with it.
        if (cs == nullptr || FindBody(*c) != &b) continue;
        Detach(*cs);
        Attach(*cs, &b, false);
    }
    // Needed even with no colliders, as this makes the Bullet body.
    RebuildBody(b);
}

// Joints go first, since their constraints refer to the body. Then the velocities are saved, the
// colliders find a new home and the slot is freed. Exits go out last, so that callbacks meet a
// world in which the move is complete.
void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodySlot* slot = rigidbody.slot_;
    if (slot == nullptr) return;
    DropBodyJoints(*slot);
    if (slot->body) {
        // RebuildBody starts from these velocities if the component joins the world again.
        rigidbody.velocity_ = ToVec(slot->body->getLinearVelocity());
        rigidbody.angularVelocity_ = ToVec(slot->body->getAngularVelocity());
        if (slot->inWorld) world_->removeRigidBody(slot->body.get());
    }
    slot->inWorld = false;
    // Cleared before the colliders look for a new home, so that FindBody passes this body over.
    rigidbody.slot_ = nullptr;
    slot->solids.clear();
    // Its colliders move on with the next body up, or stay behind as static ones.
    std::vector<Ref<Collider>> moved;  // exits may destroy any of them
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& cs = *colliders_[i];
        if (cs.body != slot) continue;
        // Done by hand rather than through Detach, which would rebuild the departing body for each
        // of its colliders.
        RemoveOwnObject(cs);
        cs.solidOnBody = false;
        cs.body = nullptr;
        Attach(cs, FindBody(*cs.owner));
        moved.emplace_back(cs.owner);
    }
    std::erase_if(bodies_, [slot](const std::unique_ptr<BodySlot>& b) { return b.get() == slot; });
    // byDepth_ still holds plain pointers from the last WriteBack.
    std::erase(byDepth_, slot);
    // What they touched as part of this body ends here, heard on the body's object too; what they
    // touch from now on begins anew.
    GameObject& bodyObject = rigidbody.GetGameObject();
    const Ref<GameObject> bodyRef(&bodyObject);
    for (const Ref<Collider>& c : moved) {
        // An exit sent for an earlier collider may have destroyed this one.
        if (!c) continue;
        leaving_.push_back({c.Get(), bodyRef});
        EndPairs(*c, true);
        leaving_.pop_back();
    }
}

// Fits the Bullet body to its solids, transform and settings. It is made the first time and reused
// later, so that its velocities live on. The body is out of the world while its shape and mass
// change, because the world files it by these when it is added. Its joints are dropped here and
// come back with FlushJoints. Each entry in solids must have a shape.
void PhysicsWorld::RebuildBody(BodySlot& b) {
    DropBodyJoints(b);
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    Rigidbody& owner = *b.owner;
    const Transform& t = owner.GetTransform();
    const btTransform objectPose = ObjectPose(t);
    const btTransform toObject = objectPose.inverse();
    b.builtScale = AbsScale(t);
    const bool kinematic = owner.IsKinematic();

    btCollisionShape* shape = &b.empty;
    std::unique_ptr<btCompoundShape> compound;
    // The Bullet body's frame as seen from the object: body pose = object pose * principal.
    // WriteBack and the joint frames apply its inverse.
    b.principal.setIdentity();
    // Inertia per unit of mass, 0.4 * 0.5 * 0.5 = 0.1 here; it is multiplied by the mass later.
    b.unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a ball of half a metre, for a body with no shape
    if (b.solids.size() == 1 && b.solids[0]->shape->isConvex()) {
        // One convex shape, the usual case (a ragdoll bone): the body's frame is the shape's own,
        // whose axes are its principal axes, and contacts skip the compound's indirection.
        ColliderSlot& s = *b.solids[0];
        s.inBody = toObject * ShapePose(*s.owner);
        s.seen = s.owner->GetTransform().LocalToWorldMatrix();
        b.principal = s.inBody;
        btVector3 inertia;
        s.shape->calculateLocalInertia(1.0f, inertia);
        const float floor = 1.0e-6f;
        // Bullet reads an inertia of zero as a body that cannot be turned about that axis, so tiny
        // shapes are held above it.
        b.unitInertia = btVector3(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));
        shape = s.shape.get();
    } else if (!b.solids.empty()) {
        // A plain list of children with no tree over them. They are added in the order of solids,
        // so a child's index is also its place in solids; ColliderOf, Bounds and the loop below
        // depend on that.
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        masses_.clear();
        float total = 0.0f;
        for (ColliderSlot* s : b.solids) {
            s->inBody = toObject * ShapePose(*s->owner);
            s->seen = s->owner->GetTransform().LocalToWorldMatrix();
            compound->addChildShape(s->inBody, s->shape.get());
            masses_.push_back(Volume(*s));
            total += masses_.back();
        }
        // Turns volumes into shares that add up to 1: 3 and 1 become 0.75 and 0.25. With no volume
        // at all the shares are equal.
        for (btScalar& m : masses_) m = total > 0.0f ? m / total : 1.0f / static_cast<float>(masses_.size());
        if (!kinematic) {
            btVector3 inertia;
            // Bullet keeps a body's inertia as three values about its own origin and axes, so the
            // frame has to move to the centre of mass and turn to the principal axes.
            compound->calculatePrincipalAxisTransform(masses_.data(), b.principal, inertia);
            const btTransform toPrincipal = b.principal.inverse();
            // The children are moved the opposite way, so that they stay where they were relative
            // to the object. Passing false puts off the box until all of them are done.
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                compound->updateChildTransform(i, toPrincipal * b.solids[static_cast<std::size_t>(i)]->inBody, false);
            }
            compound->recalculateLocalAabb();
            const float floor = 1.0e-6f;
            b.unitInertia = btVector3(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));
        }
        shape = compound.get();
    }

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(owner.mass_, nullptr, shape, b.unitInertia * owner.mass_);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.tag);
        b.body->setSleepingThresholds(kLinearSleepSpeed, kAngularSleepSpeed);
        b.body->setCenterOfMassTransform(objectPose * b.principal);
        b.body->setLinearVelocity(ToBt(owner.velocity_));
        b.body->setAngularVelocity(ToBt(owner.angularVelocity_));
    } else {
        b.body->setCollisionShape(shape);
        b.body->setCenterOfMassTransform(objectPose * b.principal);
    }
    // The old compound is freed here, after the body has been given its new shape.
    b.compound = std::move(compound);
    // Comes before addRigidBody, which looks at the mass and flags to choose the body's group and
    // whether it is on the list of moving bodies.
    UpdateBodySettings(b);
    world_->addRigidBody(b.body.get());
    b.inWorld = true;
    btRigidBody& rb = *b.body;
    // Adding decides activation from the flags; set it as the body asks.
    if (kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (owner.sleepRequested_) {
        rb.forceActivationState(ISLAND_SLEEPING);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    }
    if (!kinematic) {
        // What was asked of the body before it joined.
        if (owner.pendingForce_ != Vec3(0.0f)) rb.applyCentralForce(ToBt(owner.pendingForce_));
        if (owner.pendingTorque_ != Vec3(0.0f)) rb.applyTorque(ToBt(owner.pendingTorque_));
        if (owner.pendingAngularImpulse_ != Vec3(0.0f)) rb.applyTorqueImpulse(ToBt(owner.pendingAngularImpulse_));
        if (owner.pendingAngularAcceleration_ != Vec3(0.0f)) {
            // Torque is inertia times acceleration. The world inertia comes from inverting the
            // tensor that UpdateBodySettings has just brought up to date.
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * ToBt(owner.pendingAngularAcceleration_));
        }
    }
    // Cleared for a kinematic body too, so that old requests do not surface when it turns dynamic.
    owner.pendingForce_ = owner.pendingTorque_ = owner.pendingAngularImpulse_ = owner.pendingAngularAcceleration_ = Vec3(0.0f);
    owner.sleepRequested_ = false;
    b.seen = t.LocalToWorldMatrix();
    // Joints that waited for this body can be built now.
    jointsDirty_ = true;
}

// For a new scale or a collider moved within its body: makes each solid's shape again and then the
// body out of them.
void PhysicsWorld::RebuildBodyShapes(BodySlot& b) {
    // Out of the world first: the old shapes go before the new compound exists.
    DropBodyJoints(b);
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    const bool dynamic = !b.owner->IsKinematic();
    for (ColliderSlot* s : b.solids) BuildShape(*s, dynamic);
    // A mesh that lost its shape leaves the compound.
    std::erase_if(b.solids, [](ColliderSlot* s) {
        if (s->shape) return false;
        s->solidOnBody = false;
        return true;
    });
    RebuildBody(b);
}

// Carries the component's mass, gravity, drag and constraints over to the Bullet body. Does
// nothing while the slot has no body yet; RebuildBody calls it again once there is one.
void PhysicsWorld::UpdateBodySettings(BodySlot& b) {
    if (!b.body) return;
    btRigidBody& rb = *b.body;
    const Rigidbody& owner = *b.owner;
    int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (owner.kinematic_) {
        rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // Bullet marks a massless body static; a kinematic one must stay on the moving list.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        // Unit inertia 0.1 at mass 5 gives 0.5.
        rb.setMassProps(owner.mass_, b.unitInertia * owner.mass_);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    }
    // Written after setMassProps, which changes the static flag by itself.
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    if (owner.useGravity_ && !owner.kinematic_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet works out the weight from the body's mass here, so the mass has to be set first.
        rb.setGravity(ToBt(gravity_));
    } else {
        // Without the flag, adding the body or setting the world's gravity would give it weight
        // again.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    b.dampingStep = lastStep_;
    rb.setDamping(DampingFor(owner.drag_, lastStep_), DampingFor(owner.angularDrag_, lastStep_));
    const auto c = owner.constraints_;
    // A factor of 0 cancels forces and impulses along its axis, 1 lets them through whole.
    auto free = [c](RigidbodyConstraints bit) { return HasAny(c, bit) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    if (!owner.kinematic_ && rb.getActivationState() != ISLAND_SLEEPING) rb.activate(true);
}

// --- joints ----------------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& joint) {
    // A joint gets just its slot here. The constraint is left to FlushJoints, because the bodies
    // it ties may join the world later.
    if (joint.slot_ != nullptr) return;
    auto slot = std::make_unique<JointSlot>();
    slot->owner = &joint;
    joint.slot_ = slot.get();
    joints_.push_back(std::move(slot));
    jointsDirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    JointSlot* slot = joint.slot_;
    if (slot == nullptr) return;
    // The world holds a plain pointer to the constraint, so it is taken out before the slot is
    // freed.
    RemoveConstraint(*slot);
    joint.slot_ = nullptr;
    std::erase_if(joints_, [slot](const std::unique_ptr<JointSlot>& j) { return j.get() == slot; });
}

// Drops the constraint at once and has it built from the joint's current settings at the next
// PushTransforms. Until then the joint holds nothing.
void PhysicsWorld::MarkJointDirty(Joint& joint) noexcept {
    if (joint.slot_ == nullptr) return;
    RemoveConstraint(*joint.slot_);
    joint.slot_->dirty = true;
    jointsDirty_ = true;
}

void PhysicsWorld::RemoveConstraint(JointSlot& slot) noexcept {
    if (slot.constraint) world_->removeConstraint(slot.constraint.get());
    slot.constraint.reset();
    // The two pointers name the bodies of a living constraint; cleared, they keep DropBodyJoints
    // from matching this joint.
    slot.own = nullptr;
    slot.connected = nullptr;
}

// Has to run before a body leaves the world or is freed, as Bullet's constraints refer to their
// bodies directly. The joints stay behind as dirty and are built again when both bodies are there.
void PhysicsWorld::DropBodyJoints(const BodySlot& body) noexcept {
    for (auto& j : joints_) {
        if (j->own != &body && j->connected != &body) continue;
        RemoveConstraint(*j);
        j->dirty = true;
        jointsDirty_ = true;
    }
}

// Builds the constraint of one joint, or returns with the slot still dirty if that is not possible
// yet. The joint's frame is made in the own object's space, carried to the connected side through
// the rest pose, and then expressed in the frame of each Bullet body.
void PhysicsWorld::BuildJoint(JointSlot& slot) {
    Joint& joint = *slot.owner;
    const Rigidbody* ownBody = joint.GetComponent<Rigidbody>();
    if (ownBody == nullptr) {
        if (!slot.warned) {
            slot.warned = true;
            Debug::LogError("joint on \"" + joint.GetGameObject().name + "\" needs a Rigidbody on the same object");
        }
        return;
    }
    BodySlot* own = ownBody->slot_;
    if (own == nullptr) return;  // waits for its body to join the world
    BodySlot* connected = nullptr;
    if (const Rigidbody* other = joint.ConnectedBody()) {
        connected = other->slot_;
        if (connected == nullptr) return;  // waits for the connected body
        if (connected == own) {
            if (!slot.warned) {
                slot.warned = true;
                Debug::LogError("joint on \"" + joint.GetGameObject().name + "\" is connected to its own body");
            }
            return;
        }
    }

    const Transform& t = joint.GetTransform();
    const btTransform ownPose = ObjectPose(t);
    // With no connected body the rest pose is a place in the world, taken at the first build. It
    // is kept for later rebuilds, which would otherwise fix the joint to wherever the body has
    // moved since.
    if (connected == nullptr && !joint.hasRest_) {
        joint.restPosition_ = t.Position();
        joint.restRotation_ = t.Rotation();
        joint.hasRest_ = true;
    }
    const btTransform rest = Pose(joint.restPosition_, joint.restRotation_);

    const detail::JointDesc d = joint.Describe();
    // Goes out through the scaled transform and back through the unscaled pose: anchor (1, 0, 0)
    // at scale 2 becomes (2, 0, 0) in the object's frame.
    const Vec3 anchor = ToVec(ownPose.inverse() * ToBt(t.TransformPoint(joint.anchor_)));
    const Vec3 axis = glm::length(joint.axis_) > 1e-6f ? glm::normalize(joint.axis_) : Vec3(1.0f, 0.0f, 0.0f);
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    if (d.kind == JointDesc::Kind::Character) {
        // Removes the part of the swing axis that runs along the twist axis: with axis x, (1, 1,
        // 0) leaves (0, 1, 0). If nothing is left, any perpendicular serves.
        Vec3 swing = d.swingAxis - axis * glm::dot(d.swingAxis, axis);
        swing = glm::length(swing) > 1e-6f ? glm::normalize(swing) : Perpendicular(axis);
        // x is the twist and y and z are the two swings, the same order as in the angular limits
        // below.
        basis = Basis(axis, swing, glm::cross(axis, swing));
    } else if (d.kind == JointDesc::Kind::Hinge) {
        const Vec3 x = Perpendicular(axis);
        basis = Basis(x, glm::cross(axis, x), axis);  // Bullet's hinge turns about the frame's z
    }
    const btTransform frameOwn(basis, ToBt(anchor));
    // The same frame from the connected side. Both coincide while the own object stands in its
    // rest pose, which makes that pose the zero of the joint's angles.
    const btTransform frameConnected = rest * frameOwn;

    // Bullet's first body is the connected one (or the world), so angles read as the own body's
    // turn relative to it.
    btRigidBody& rbA = connected != nullptr ? *connected->body : btTypedConstraint::getFixedBody();
    btRigidBody& rbB = *own->body;
    // The inverse of principal takes a frame from the object's space into the Bullet body's. The
    // fixed body stands at the world's origin, so its frame is used as it is.
    const btTransform frameA = connected != nullptr ? connected->principal.inverse() * frameConnected : frameConnected;
    const btTransform frameB = own->principal.inverse() * frameOwn;
    constexpr float r = Mathf::kDeg2Rad;
    switch (d.kind) {
        case JointDesc::Kind::Character: {
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, rbB, frameA, frameB, RO_XYZ);
            // Equal limits of zero lock the three directions of movement, which holds the two
            // anchors together and leaves turning.
            c->setLinearLowerLimit(btVector3(0.0f, 0.0f, 0.0f));
            c->setLinearUpperLimit(btVector3(0.0f, 0.0f, 0.0f));
            // Swing limits are symmetric and their sign does not matter: 30 allows -30 to 30
            // degrees.
            const float s1 = std::clamp(std::abs(d.swing1), 0.0f, kMaxSwingDegrees) * r;
            const float s2 = std::clamp(std::abs(d.swing2), 0.0f, kMaxSwingDegrees) * r;
            // Swapped limits are put in order, because Bullet takes a lower limit above the upper
            // one as a free axis.
            const float low = std::clamp(std::min(d.lowTwist, d.highTwist), -180.0f, 180.0f) * r;
            const float high = std::clamp(std::max(d.lowTwist, d.highTwist), -180.0f, 180.0f) * r;
            c->setAngularLowerLimit(btVector3(low, -s1, -s2));
            c->setAngularUpperLimit(btVector3(high, s1, s2));
            slot.constraint = std::move(c);
            break;
        }
        case JointDesc::Kind::Hinge: {
            // With frame A as reference the angle reads as a turn of B about the axis, as our rotations do.
            auto c = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB, true);
            if (d.useLimits) c->setLimit(std::min(d.minAngle, d.maxAngle) * r, std::max(d.minAngle, d.maxAngle) * r);
            // Bullet limits the motor by impulse per step rather than by force: a force of 100 at
            // a step of 0.02 gives 2.
            if (d.useMotor) c->enableAngularMotor(true, d.motorSpeed * r, std::max(0.0f, d.motorForce) * lastStep_);
            slot.constraint = std::move(c);
            break;
        }
        case JointDesc::Kind::Fixed:
            slot.constraint = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB);
            break;
    }
    // The second argument turns off collisions between the two linked bodies, hence the negation.
    world_->addConstraint(slot.constraint.get(), !joint.enableCollision_);
    slot.own = own;
    slot.connected = connected;
    slot.dirty = false;
    // Both sides are woken so that the new constraint takes hold at the next step.
    rbB.activate(true);
    if (connected != nullptr) rbA.activate(true);
}

// Builds dirty joints in the order they were added. If one is still waiting for a body,
// jointsDirty_ stays set and the next call tries again.
void PhysicsWorld::FlushJoints() {
    if (!jointsDirty_) return;
    bool waiting = false;
    for (auto& j : joints_) {
        if (!j->dirty) continue;
        BuildJoint(*j);
        waiting = waiting || j->dirty;
    }
    jointsDirty_ = waiting;
}

// The angle in degrees from the rest pose. A joint that is no hinge, or has no constraint at the
// moment, gives 0.
float PhysicsWorld::HingeAngle(const JointSlot& slot) const noexcept {
    auto* hinge = dynamic_cast<btHingeConstraint*>(slot.constraint.get());
    return hinge != nullptr ? hinge->getHingeAngle() * Mathf::kRad2Deg : 0.0f;
}

// --- transforms ------------------------------------------------------------------------------------

void PhysicsWorld::PushTransforms() {
    // Bodies come before colliders: rebuilding a body also renews what is noted as seen for its
    // solids, so the second loop does not take them as moved.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodySlot& b = *bodies_[i];
        if (!b.body) continue;
        const Transform& t = b.owner->GetTransform();
        const Mat4& m = t.LocalToWorldMatrix();
        if (m == b.seen) continue;
        // Shapes carry their scale within them, so a new one needs new shapes. The rebuild takes
        // over the new pose as well.
        if (!SameScale(AbsScale(t), b.builtScale)) {
            RebuildBodyShapes(b);
            continue;
        }
        btRigidBody& rb = *b.body;
        const btTransform pose = ObjectPose(t) * b.principal;
        rb.setWorldTransform(pose);
        // A kinematic body keeps its previous pose as the start of the move, so it pushes with the
        // speed of the move; a dynamic one is simply somewhere else now.
        if (!b.owner->IsKinematic()) {
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        // Refreshed at once, because a ray cast may come before the next step.
        world_->updateSingleAabb(&rb);
        b.seen = m;
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& s = *colliders_[i];
        if (!s.shape) continue;
        const Transform& t = s.owner->GetTransform();
        if (s.object) {
            const Mat4& m = t.LocalToWorldMatrix();
            if (m == s.seen) continue;
            if (!SameScale(AbsScale(t), s.builtScale)) {
                RebuildCollider(*s.owner);
                continue;
            }
            PlaceOwnObject(s);
            world_->updateSingleAabb(s.object.get());
        } else if (s.solidOnBody && &t != &s.body->owner->GetTransform()) {
            // A collider on a child of its body's object: moved by hand relative to the body?
            const Mat4& m = t.LocalToWorldMatrix();
            if (m == s.seen) continue;
            s.seen = m;
            // The matrix of a child also changes when its body carries it along, so the pose
            // relative to the body decides. A collider on the body's own object cannot move
            // against it and does not get here.
            const btTransform inBody = ObjectPose(s.body->owner->GetTransform()).inverse() * ShapePose(*s.owner);
            // Slack for rounding: the first limit is a squared length, so it stands for 0.00001.
            // The inner abs treats a quaternion and its negative as the same rotation.
            const bool moved = (inBody.getOrigin() - s.inBody.getOrigin()).length2() > 1e-10f ||
                               std::abs(std::abs(inBody.getRotation().dot(s.inBody.getRotation())) - 1.0f) > 1e-6f;
            if (moved || !SameScale(AbsScale(t), s.builtScale)) RebuildBodyShapes(*s.body);
        }
    }
    // Comes last, so that joints are built on bodies that already have their new poses and shapes.
    FlushJoints();
}

void PhysicsWorld::SyncTransforms() { PushTransforms(); }

// Carries the poses of dynamic bodies to their transforms. Kinematic bodies are left out, since
// there the transform leads and the body follows.
void PhysicsWorld::WriteBack() {
    // Parents first: writing a body moves the transforms below it.
    byDepth_.clear();
    for (auto& b : bodies_) {
        if (!b->body || b->owner->IsKinematic()) continue;
        int depth = 0;
        for (const Transform* t = b->owner->GetTransform().Parent(); t != nullptr; t = t->Parent()) ++depth;
        b->depth = depth;
        BodySlot* entry = b.get();
        std::size_t at = byDepth_.size();
        byDepth_.push_back(entry);
        // An insertion sort by depth. Bodies of equal depth keep the order in which they joined.
        while (at > 0 && byDepth_[at - 1]->depth > depth) {
            byDepth_[at] = byDepth_[at - 1];
            --at;
        }
        byDepth_[at] = entry;
    }
    for (BodySlot* b : byDepth_) {
        const btTransform pose = b->body->getWorldTransform() * b->principal.inverse();
        b->owner->GetTransform().SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
    }
    // Notes what was just written as seen, so that the next PushTransforms does not take it for a
    // move made from outside.
    for (BodySlot* b : byDepth_) b->seen = b->owner->GetTransform().LocalToWorldMatrix();
}

// --- stepping --------------------------------------------------------------------------------------

void PhysicsWorld::Step(float step) {
    if (step <= 0.0f) return;
    stepped_ = true;
    if (step != lastStep_) {
        lastStep_ = step;
        for (auto& b : bodies_) UpdateBodySettings(*b);
    }
    PushTransforms();
    // With no substeps Bullet advances once by exactly this step and keeps no remainder.
    world_->stepSimulation(step, 0, step);
    // Poses are written before the callbacks go out, so that a callback reads the transforms of
    // this step.
    WriteBack();
    GatherOverlaps();
    DispatchTriggers();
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

// --- pairing ---------------------------------------------------------------------------------------

bool PhysicsWorld::ShouldPair(const ObjectTag& t0, const ObjectTag& t1) const noexcept {
    const BodySlot* b0 = t0.body;
    const BodySlot* b1 = t1.body;
    if (b0 != nullptr && b0 == b1) return false;  // parts of one body never meet
    if (t0.kind == ObjectTag::Kind::Body && b0->solids.empty()) return false;
    if (t1.kind == ObjectTag::Kind::Body && b1->solids.empty()) return false;
    // A trigger needs a body on at least one side, kinematic or not. Two bodiless triggers, or one
    // and a static collider, make no pair.
    if (t0.kind == ObjectTag::Kind::Trigger || t1.kind == ObjectTag::Kind::Trigger) return b0 != nullptr || b1 != nullptr;
    const auto dynamic = [](const BodySlot* b) { return b != nullptr && !b->owner->IsKinematic(); };
    // Of two solids at least one must be moved by the simulation; kinematic against static or
    // kinematic makes no pair.
    return dynamic(b0) || dynamic(b1);
}

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    // Bullet asks when two boxes begin to overlap and keeps the pair from then on. A change that
    // would alter the answer needs the object taken out and added again, as RebuildBody and
    // RebuildCollider do.
    return PhysicsWorld::Get().ShouldPair(TagOf(o0), TagOf(o1));
}

// --- triggers --------------------------------------------------------------------------------------

void PhysicsWorld::GatherOverlaps() {
    // Reads the contacts of the step just made and leaves one entry for each trigger and collider
    // that touch, sorted by serials as DispatchTriggers needs it.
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
            // Bullet also keeps points for shapes that are near without touching; a positive
            // distance is a gap.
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
    // Sorting by serials rather than addresses keeps the order of callbacks independent of where
    // the colliders lie in memory.
    const auto before = [](const Pair& x, const Pair& y) { return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb; };
    std::sort(found_.begin(), found_.end(), before);
    // Two colliders may touch at several points and be found once for each; the sort has put these
    // entries side by side.
    found_.erase(std::unique(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.sa == y.sa && x.sb == y.sb; }),
                 found_.end());
}

void PhysicsWorld::DispatchTriggers() {
    // Merge last step's pairs with this step's overlaps, both sorted by the colliders' serials.
    merged_.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found_.size()) {
        // Pairs that ended since the last merge are dropped here.
        if (i < pairs_.size() && pairs_[i].state == Pair::State::Dead) {
            ++i;
            continue;
        }
        // The smaller pair goes first. Old (3, 7) against found (3, 9) takes the old one, which
        // has no match and is leaving; against found (3, 5) the new pair is taken first.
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
                // Marked before sending: if a callback removes one of the colliders, EndPairs
                // finds an announced pair and sends its exit.
                pairs_[k].state = Pair::State::Live;
                DeliverPair(k, TriggerEvent::Enter, true);
                break;
            case Pair::State::Live: DeliverPair(k, TriggerEvent::Stay, true); break;
            case Pair::State::Leaving:
                // Marked before sending, so that a removal from within the callback does not send
                // a second exit.
                pairs_[k].state = Pair::State::Dead;
                DeliverPair(k, TriggerEvent::Exit, false);
                break;
            case Pair::State::Dead: break;
        }
    }
    --dispatching_;
}

// Ends the pairs of one collider, during a dispatch or between steps. They are marked dead and not
// erased, because DispatchTriggers may be walking the list by index; the next merge drops them.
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

// Tells a's object and its body's object about b, then b's side about a. The handles notice when a
// callback destroys either collider, which ends the delivery. stopWhenDead is for Enter and Stay,
// which lose their meaning once the pair has ended; an Exit goes out with the pair already dead
// and must not stop for that.
void PhysicsWorld::DeliverPair(std::size_t index, TriggerEvent event, bool stopWhenDead) {
    Collider* a = pairs_[index].a;
    Collider* b = pairs_[index].b;
    const Ref<Collider> refA(a);
    const Ref<Collider> refB(b);
    // The body's object of a collider: looked up now, or remembered for one that is leaving.
    const auto bodyObject = [this](const Collider& c) -> GameObject* {
        // Searched from the newest entry, since nested removals push onto the end.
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
        const Ref<GameObject> bodyRef(bodyOwner);
        Send(own, other, event, refA, refB, index, stopWhenDead);
        // The body's object hears it too, unless it is the collider's own, which would hear it
        // twice, or a callback has destroyed it.
        if (bodyOwner != nullptr && bodyOwner != &own && bodyRef) Send(*bodyOwner, other, event, refA, refB, index, stopWhenDead);
    };
    sendAll(*a, *b);
    // Checked before either is dereferenced, as the first round may have destroyed one.
    if (refA && refB) sendAll(*b, *a);
}

void PhysicsWorld::Send(GameObject& target, Collider& other, TriggerEvent event, const Ref<Collider>& a,
                        const Ref<Collider>& b, std::size_t index, bool stopWhenDead) {
    // A snapshot of handles: callbacks may add, destroy or move components of this object.
    const std::size_t base = snapshot_.size();
    for (const auto& c : target.Components()) snapshot_.emplace_back(c.get());
    // Fixed before the first callback, so components added by one do not hear this event.
    const std::size_t end = snapshot_.size();
    // A callback may set off another Send, which appends to the same list. Entries are read by
    // index, because growth may move the storage.
    for (std::size_t k = base; k < end; ++k) {
        if (!a || !b) break;
        if (stopWhenDead && pairs_[index].state == Pair::State::Dead) break;
        Component* c = snapshot_[k].Get();
        if (c == nullptr) continue;
        switch (event) {
            case TriggerEvent::Enter: c->OnTriggerEnter(other); break;
            case TriggerEvent::Stay: c->OnTriggerStay(other); break;
            case TriggerEvent::Exit: c->OnTriggerExit(other); break;
        }
    }
    // Nested calls have already cut off their own entries, so this leaves the list as it was
    // found.
    snapshot_.resize(base);
}

}  // namespace hl::detail
