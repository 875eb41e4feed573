#pragma once

// The physics world behind the components: Bullet objects and the bookkeeping that ties them to
// colliders, bodies and joints. Only the physics room's own sources include this header; Bullet's
// types never reach the game.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace hl::detail {

inline btVector3 ToBt(const Vec3& v) noexcept { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) noexcept { return {q.x, q.y, q.z, q.w}; }
inline Vec3 ToVec(const btVector3& v) noexcept { return {v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) noexcept { return {q.w(), q.x(), q.y(), q.z()}; }

// Carried as the user pointer of every Bullet object in the world: what the object stands for.
struct ObjectTag {
    enum class Kind : std::uint8_t { Body, Static, Trigger };
    Kind kind = Kind::Static;
    BodySlot* body = nullptr;          // Body: the body itself; Static, Trigger: the attached body, if any
    ColliderSlot* collider = nullptr;  // Static, Trigger: the collider
};

struct ColliderSlot {
    Collider* owner = nullptr;
    BodySlot* body = nullptr;  // attached body; nullptr for a static collider
    ShapeDesc desc;
    bool solidOnBody = false;  // a child of its body's compound (else it has an object of its own)
    Vec3 builtScale{1.0f};     // world scale the shape was built for
    std::unique_ptr<btCollisionShape> shape;  // nullptr: nothing to collide with (a mesh collider without a mesh)
    // Mesh colliders: the collider's own copy of the triangles, which Bullet reads in place.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    bool meshWarned = false;
    // Static and trigger colliders: their own Bullet object.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    ObjectTag tag;
    Mat4 seen{0.0f};  // world matrix of the transform when the world last placed the shape
    btTransform inBody = btTransform::getIdentity();  // solid on a body: pose in the body object's frame
};

struct BodySlot {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderSlot*> solids;  // in compound child order
    btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // principal inertia per kilogram
    bool inWorld = false;
    float dampingStep = 0.0f;  // the step the drag was converted for
    Vec3 builtScale{1.0f};
    Mat4 seen{0.0f};
    int depth = 0;
    ObjectTag tag;
};

struct JointSlot {
    Joint* owner = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodySlot* own = nullptr;
    BodySlot* connected = nullptr;
    bool dirty = true;  // to be (re)built before the next step
    bool warned = false;
};

class PhysicsWorld {
public:
    [[nodiscard]] static PhysicsWorld& Get();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A fresh Bullet world, when nothing is in the old one.
    void ResetIfEmpty();

    // --- membership (from the components' OnEnable and OnDisable) ---------------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool sendExits);
    void RebuildCollider(Collider& collider);
    // Mesh colliders: the same mesh assigned again; refitted in place when the counts allow.
    void RefreshMesh(MeshCollider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void RebuildBody(BodySlot& slot);
    // The shapes of its colliders built anew (its scale changed), then the body.
    void RebuildBodyShapes(BodySlot& slot);
    void UpdateBodySettings(BodySlot& slot);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void MarkJointDirty(Joint& joint) noexcept;

    // --- per step ------------------------------------------------------------------------------
    void Step(float step);
    void SyncTransforms();
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers);

    [[nodiscard]] Vec3 Gravity() const noexcept { return gravity_; }
    void SetGravity(const Vec3& gravity);

    // --- reading back ------------------------------------------------------------------------
    void Bounds(const ColliderSlot& slot, Vec3& min, Vec3& max) const noexcept;
    [[nodiscard]] float HingeAngle(const JointSlot& slot) const noexcept;
    [[nodiscard]] static Collider* ColliderOf(const ObjectTag& tag, int childIndex) noexcept;

    [[nodiscard]] bool Empty() const noexcept { return colliders_.empty() && bodies_.empty() && joints_.empty(); }

private:
    PhysicsWorld();
    void CreateWorld();
    void DestroyWorld() noexcept;

    // Shapes
    bool BuildShape(ColliderSlot& slot, bool onDynamicBody);
    void CookMesh(ColliderSlot& slot, const Mesh& mesh);
    [[nodiscard]] static float Volume(const ColliderSlot& slot) noexcept;

    // Attachment
    [[nodiscard]] BodySlot* FindBody(const Collider& collider) const noexcept;
    // Builds the shape and joins the body's compound (rebuilt unless told not to) or the world.
    void Attach(ColliderSlot& slot, BodySlot* body, bool rebuildBody = true);
    void Detach(ColliderSlot& slot);
    void PlaceOwnObject(ColliderSlot& slot);
    void AddOwnObject(ColliderSlot& slot);
    void RemoveOwnObject(ColliderSlot& slot) noexcept;
    void DropBodyJoints(const BodySlot& body) noexcept;
    void BuildJoint(JointSlot& slot);
    void RemoveConstraint(JointSlot& slot) noexcept;
    void FlushJoints();

    // Transforms
    void PushTransforms();
    void WriteBack();

    // Triggers
    struct Pair {
        Collider* a = nullptr;  // a trigger (the earlier-made one when both are)
        Collider* b = nullptr;
        std::uint64_t sa = 0, sb = 0;
        enum class State : std::uint8_t { Found, Live, Leaving, Dead } state = State::Found;
    };
    enum class TriggerEvent : std::uint8_t { Enter, Stay, Exit };
    void GatherOverlaps();
    void DispatchTriggers();
    void EndPairs(const Collider& collider, bool send);
    void DeliverPair(std::size_t index, TriggerEvent event, bool stopWhenDead);
    void Send(GameObject& target, Collider& other, TriggerEvent event, const Ref<Collider>& a, const Ref<Collider>& b,
              std::size_t index, bool stopWhenDead);
    [[nodiscard]] bool ShouldPair(const ObjectTag& t0, const ObjectTag& t1) const noexcept;

    friend struct PairFilter;
    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;

    // Insertion order is the order of everything the world does with them.
    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::vector<std::unique_ptr<JointSlot>> joints_;
    std::vector<BodySlot*> byDepth_;
    bool jointsDirty_ = false;

    std::vector<Pair> pairs_;
    std::vector<Pair> found_;
    std::vector<Pair> merged_;
    std::vector<Ref<Component>> snapshot_;
    std::vector<Collider*> scratch_;
    std::vector<btScalar> masses_;
    // Colliders leaving the world while their exits go out, with the object of the body they had.
    struct Leaving {
        const Collider* collider;
        Ref<GameObject> bodyObject;
    };
    std::vector<Leaving> leaving_;
    int dispatching_ = 0;

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool stepped_ = false;  // the Bullet world has stepped since it was made: its solver has state
    float lastStep_ = 0.02f;
};

}  // namespace hl::detail
