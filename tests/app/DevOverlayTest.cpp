// The developer overlay's working parts that need no window: the tuning fields it edits and the
// gizmos it projects.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/dev/DevOverlay.h"
#include "camera/CameraControll.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Gizmos.h"
#include "rope/DynamicRope.h"
#include "tests/support/TestEngine.h"

namespace app {
namespace {

// One array of four floats serves every field, and each type takes as many leading values as it
// has components. The bool reads only 1.6, the Vec2 reads 1.6 and 2, and the colour uses all four.
TEST(DevOverlayTest, AnEditedFieldOfEachTypeReachesTheLiveValue) {
    bool b = false;
    int i = 0;
    float f = 0.0f;
    hl::Vec2 v2{0.0f};
    hl::Vec3 v3{0.0f};
    hl::Quat q = hl::Quaternion::Identity();
    hl::Color c = hl::Color::kBlack;
    hl::FieldList list;
    list.Add("b", b);
    list.Add("i", i);
    list.Add("f", f);
    list.Add("v2", v2);
    list.Add("v3", v3);
    list.Add("q", q);
    list.Add("c", c);
    const float values[4] = {1.6f, 2.0f, 3.0f, 0.5f};
    for (const hl::FieldRef& field : list.All()) DevOverlay::Write(field, values, 4);
    EXPECT_TRUE(b);
    // 1.6 must become 2; plain truncation would give 1.
    EXPECT_EQ(i, 2);  // rounded
    EXPECT_FLOAT_EQ(f, 1.6f);
    EXPECT_EQ(v2, hl::Vec2(1.6f, 2.0f));
    EXPECT_EQ(v3, hl::Vec3(1.6f, 2.0f, 3.0f));
    // A quaternion is edited as Euler angles, so it is read back the same way. The conversion
    // there and back costs some precision, hence the tolerance.
    const hl::Vec3 euler = hl::Quaternion::EulerAngles(q);
    EXPECT_NEAR(euler.x, 1.6f, 1e-3f);
    EXPECT_NEAR(euler.z, 3.0f, 1e-3f);
    // Alpha comes from the fourth value, which no other type in the list uses.
    EXPECT_FLOAT_EQ(c.a, 0.5f);

    // A read-only field keeps its value.
    float state = 7.0f;
    hl::FieldList readOnly;
    readOnly.Add("state", state);
    // Called after Add, so it has to cover a field that is already in the list. A write that got
    // through would leave 1.6 in place of 7.
    readOnly.ReadOnly();
    DevOverlay::Write(readOnly.All().front(), values, 1);
    EXPECT_FLOAT_EQ(state, 7.0f);
}

TEST(DevOverlayTest, ACameraSpeedEditedThroughItsRegisteredFieldShortensTheNextGlide) {
    DevOverlay overlay;  // registers the game's fields
    hl::test::TestEngine engine;
    hl::GameObject* rig = hl::GameObject::Create("CameraRig");
    hl::GameObject::Create("Camera", &rig->GetTransform());
    auto* cam = rig->AddComponent<CameraControll>();
    // A straight curve from 0 to 1 keeps the glide's progress in step with its time, so the
    // arrival time depends on the speed alone.
    cam->anim = hl::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine.Tick(0.02f);

    hl::FieldList fields;
    ASSERT_TRUE(hl::Fields::Describe(*cam, fields));
    EXPECT_EQ(hl::Fields::TypeName(*cam), "CameraControll");
    const hl::FieldRef* speed = fields.Find("speed");
    ASSERT_NE(speed, nullptr);
    const float two = 2.0f;
    DevOverlay::Write(*speed, &two, 1);
    ASSERT_FLOAT_EQ(cam->speed, 2.0f);

    cam->UpdateData(hl::Vec3(0.0f, 0.0f, 10.0f), hl::Quaternion::Identity(), false);
    // At speed 2 the glide should take 1 / 2 = 0.5 s. 26 ticks of 0.02 s make 0.52 s, just enough
    // to arrive; at speed 1 the rig would still be about halfway.
    for (int k = 0; k < 26; ++k) engine.Tick(0.02f);  // a little over half a second
    EXPECT_NEAR(rig->GetTransform().Position().z, 10.0f, 1e-4f);

    hl::FieldList rope;
    hl::GameObject* ropeObject = hl::GameObject::Create("Rope");
    EXPECT_TRUE(hl::Fields::Describe(*ropeObject->AddComponent<DynamicRope>(), rope));
    EXPECT_NE(rope.Find("ropeAmp"), nullptr);
}

TEST(DevOverlayTest, GizmosProjectAsScreenSegmentsAndThoseBehindTheCameraAreDropped) {
    hl::test::TestEngine engine;
    // A width of 540 puts the view axis at x = 270, the figure the edge checks below rely on.
    hl::Screen::SetSize(540, 960);
    hl::GameObject* object = hl::GameObject::Create("Camera");
    auto* camera = object->AddComponent<hl::Camera>();  // at the origin, looking along +z
    hl::Gizmos::Clear();
    hl::Gizmos::color = hl::Color::kGreen;
    hl::Gizmos::DrawWireCube(hl::Vec3(0.0f, 0.0f, 10.0f), hl::Vec3(2.0f));
    hl::Gizmos::DrawLine(hl::Vec3(0.0f, 0.0f, -5.0f), hl::Vec3(0.0f, 0.0f, 5.0f));  // starts behind
    hl::Gizmos::DrawWireSphere(hl::Vec3(0.0f, 0.0f, 20.0f), 1.0f);
    std::vector<DevOverlay::ScreenLine> lines;
    DevOverlay::Project(*camera, 960.0f, hl::Gizmos::Items(), lines);
    // The cube gives 12 edges and the sphere three circles of 24 segments, 84 lines in all. The
    // line that starts behind the camera adds none, not even a clipped piece.
    ASSERT_EQ(lines.size(), 12u + 3u * 24u);
    // The cube's centre is on the view axis: its edges straddle the middle of the screen.
    float minX = 1e9f, maxX = -1e9f;
    // Lines keep the order of drawing, so the first 12 are the cube's.
    for (std::size_t k = 0; k < 12; ++k) {
        minX = std::min({minX, lines[k].a.x, lines[k].b.x});
        maxX = std::max({maxX, lines[k].a.x, lines[k].b.x});
        EXPECT_EQ(lines[k].color, hl::Color::kGreen);
    }
    EXPECT_LT(minX, 270.0f);
    EXPECT_GT(maxX, 270.0f);
    // The gizmo list and the screen size are shared by the whole process, so they are put back for
    // the tests that follow.
    hl::Gizmos::Clear();
    hl::Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace app
