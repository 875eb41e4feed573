/*
 * Advances the simulation by one step and keeps scene transforms and Bullet poses in agreement on
 * both sides of it. PushTransforms carries changes made in the scene into Bullet, the world is
 * stepped, and WriteBack carries the poses of dynamic bodies back to their objects. Only then are
 * trigger overlaps gathered and announced, so callbacks see the new positions. The matrix
 * remembered as seen links the two directions: a transform that still equals it has not been
 * touched since.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldParts.h"

namespace hl::detail {

// --- transforms ------------------------------------------------------------------------------------

void PhysicsWorld::PushTransforms() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodySlot& b = *bodies_[i];
        if (!b.body) continue;
        const Transform& t = b.owner->GetTransform();
        const Mat4& m = t.LocalToWorldMatrix();
        if (m == b.seen) continue;
        // A new scale cannot be expressed as a pose, so the shapes are built again instead of
        // moved.
        if (!SameScale(AbsScale(t), b.builtScale)) {
            RebuildBodyShapes(b);
            continue;
        }
        btRigidBody& rb = *b.body;
        // The Bullet body sits in a frame offset from its object by principal; WriteBack
        // multiplies by the inverse to get the object's pose back.
        const btTransform pose = ObjectPose(t) * b.principal;
        rb.setWorldTransform(pose);
        // A kinematic body keeps its previous pose as the start of the move, so it pushes with the
        // speed of the move; a dynamic one is simply somewhere else now.
        if (!b.owner->IsKinematic()) {
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        // The world does not refresh the boxes of sleeping objects by itself, so without this a
        // moved one would be looked for at its old place.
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
            // This matrix also changes whenever the body itself moves, so a difference only means
            // that the pose within the body must be compared.
            if (m == s.seen) continue;
            s.seen = m;
            const btTransform inBody = ObjectPose(s.body->owner->GetTransform()).inverse() * ShapePose(*s.owner);
            // The limits absorb rounding: about 1e-5 units of distance and 0.16 degrees of turn.
            // The absolute value of the dot product is taken because q and -q are the same
            // rotation. Small moves still add up, as s.inBody is not updated here.
            const bool moved = (inBody.getOrigin() - s.inBody.getOrigin()).length2() > 1e-10f ||
                               std::abs(std::abs(inBody.getRotation().dot(s.inBody.getRotation())) - 1.0f) > 1e-6f;
            if (moved || !SameScale(AbsScale(t), s.builtScale)) RebuildBodyShapes(*s.body);
        }
    }
    FlushJoints();
}

void PhysicsWorld::SyncTransforms() { PushTransforms(); }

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
        // Insertion sort by depth, with equal depths kept in order: depths 2, 0, 1 end as 0, 1, 2.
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
    // Marks the simulated poses as seen, so the next PushTransforms does not take them for moves
    // made by hand.
    for (BodySlot* b : byDepth_) b->seen = b->owner->GetTransform().LocalToWorldMatrix();
}

// --- stepping --------------------------------------------------------------------------------------

void PhysicsWorld::Step(float step) {
    // Leaves before stepped_ is set, so an empty world still counts as new for ResetIfEmpty.
    if (step <= 0.0f) return;
    stepped_ = true;
    if (step != lastStep_) {
        lastStep_ = step;
        for (auto& b : bodies_) UpdateBodySettings(*b);
    }
    PushTransforms();
    // With 0 substeps allowed, Bullet advances by exactly this step in one go and carries no
    // remainder over.
    world_->stepSimulation(step, 0, step);
    WriteBack();
    GatherOverlaps();
    DispatchTriggers();
}

}  // namespace hl::detail
