// The camera holder pulled out while a boost runs and eased home after it.
#include <gtest/gtest.h>

#include "tests/support/MathAssertions.h"
#include "tests/zipline/ZiplineScene.h"
#include "zipline/CameraMove.h"

namespace {

using hl::Vec3;
using ziptest::kDt;
using ziptest::ZiplineScene;

TEST(CameraMoveTest, ABoostPullsTheCameraOutAndItComesHomeTwiceAsFast) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    hl::GameObject* rig = hl::GameObject::Create("Rig");
    // Holder and far point are both children of the rig, so their local positions share one space
    // and can be subtracted directly below.
    hl::GameObject* holder = hl::GameObject::Create("CamAdapter", &rig->GetTransform());
    hl::GameObject* far = hl::GameObject::Create("FarPos", &rig->GetTransform());
    holder->GetTransform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    far->GetTransform().SetLocalPosition(Vec3(0.0f, 3.0f, -6.0f));
    auto* move = rig->AddComponent<CameraMove>();
    move->CamAdapter = holder;
    move->farPos = far;
    move->controler = s.zip;
    // The holder must be in place before this frame, since InitPos is expected to hold its
    // starting position afterwards.
    s.Frames(1);
    EXPECT_EQ(move->InitPos, Vec3(0.0f, 1.0f, 0.0f));
    // Both checks divide by this distance; here the offset is (0, 2, -6), about 6.32 long, so 0.05
    // means roughly 0.32 units left.
    const float gap = glm::length(far->GetTransform().LocalPosition() - move->InitPos);

    s.zip->ActiveBoost(Vec3(0.0f));
    s.Seconds(3.0f - kDt);
    const float outLeft = glm::length(far->GetTransform().LocalPosition() - holder->GetTransform().LocalPosition());
    EXPECT_NEAR(outLeft / gap, 0.05f, 0.01f) << "about 95 % of the way out";
    // Adds back the kDt held off above, so this reading falls 4.5 s after the boost began.
    s.Seconds(1.5f + kDt);
    const float homeLeft = glm::length(holder->GetTransform().LocalPosition() - move->InitPos);
    EXPECT_LT(homeLeft / gap, 0.07f) << "most of the way home within 1.5 s";
}

}  // namespace
