/*
 * Checks the camera's geometry against a live engine: conversions between world, viewport and
 * screen points, the view and projection matrices, rays, the choice of main camera, viewport
 * rectangles and degenerate settings. Tests pose cameras through the fixture's MakeCamera, then
 * compare results with positions worked out from the camera's own transform, or send a point out
 * and back. Many of the geometric tests run the same expectations through both projections. The
 * screen size is static state shared between tests, so the fixture sets it before and after each
 * one, and the expected pixel values depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Primitives.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

// A portrait screen with an aspect of 1080 / 1920 = 0.5625, so a result that swaps width and
// height is clearly off.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

using test::VecNear;

// One NaN or infinity among the sixteen elements is enough to return false.
bool Finite(const Mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) return false;
        }
    }
    return true;
}

class CameraTest : public ::testing::Test {
protected:
    // The engine member is built before this body runs and destroyed after the destructor's body,
    // so both size changes happen while it exists.
    CameraTest() { Screen::SetSize(kWidth, kHeight); }
    // A test may resize the screen; putting the size back keeps that from reaching later tests in
    // the same process.
    ~CameraTest() override { Screen::SetSize(kWidth, kHeight); }

    // Sets only the pose, in degrees, and the projection kind; the other settings keep their
    // defaults. Cameras made in a loop are not removed between passes, so later passes run with
    // the earlier ones still in the scene.
    Camera* MakeCamera(const Vec3& position = Vec3(0.0f), const Vec3& euler = Vec3(0.0f), bool ortho = false) {
        GameObject* g = GameObject::Create("camera");
        g->GetTransform().SetPosition(position);
        g->GetTransform().SetEulerAngles(euler);
        Camera* camera = g->AddComponent<Camera>();
        camera->orthographic = ortho;
        return camera;
    }

    test::TestEngine engine;
};

TEST_F(CameraTest, DefaultsAreAPerspectiveViewOfSixtyDegreesWithTheScreensAspect) {
    const Camera* camera = MakeCamera();
    EXPECT_FALSE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 1000.0f);
    // The cast comes before the division; in integers 1080 / 1920 would be 0.
    EXPECT_FLOAT_EQ(camera->Aspect(), static_cast<float>(kWidth) / kHeight);
}

// Both projections, a camera posed off the axes: screen and viewport points map back to the world.
TEST_F(CameraTest, WorldToScreenAndBackReturnsThePointInBothProjections) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* camera = MakeCamera(Vec3(1.0f, 2.0f, -3.0f), Vec3(10.0f, 30.0f, 5.0f), ortho);
        const Transform& t = camera->GetTransform();
        // Some of these lie outside the view, so the round trip also shows that nothing is clamped
        // to it. At depth 4 the perspective half width is 4 * tan(30 degrees) * 0.5625, about 1.3,
        // less than the 1.5 to the right; 90 up is far beyond the orthographic half height of 5.
        const Vec3 points[] = {
            t.Position() + t.Forward() * 10.0f,
            t.Position() + t.Forward() * 4.0f + t.Right() * 1.5f - t.Up() * 0.7f,
            t.Position() + t.Forward() * 250.0f - t.Right() * 40.0f + t.Up() * 90.0f,
            Vec3(3.0f, -1.0f, 20.0f),
        };
        for (const Vec3& p : points) {
            const Vec3 screen = camera->WorldToScreenPoint(p);
            // Screen z is the distance along the camera's forward axis in world units, neither the
            // straight-line distance nor a depth buffer value. The way back needs it to place the
            // point.
            EXPECT_NEAR(screen.z, glm::dot(p - t.Position(), t.Forward()), 1e-3f);
            // The tolerance grows with depth because float error does: 0.002 up to depth 10, then
            // in proportion, so 0.05 at depth 250.
            EXPECT_TRUE(
                VecNear(camera->ScreenToWorldPoint(screen), p, 2e-3f * std::max(1.0f, screen.z / 10.0f)));
            EXPECT_TRUE(VecNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p,
                                2e-3f * std::max(1.0f, screen.z / 10.0f)));
        }
    }
}

TEST_F(CameraTest, APointStraightAheadLandsInTheScreenCentre) {
    for (bool ortho : {false, true}) {
        Camera* camera = MakeCamera(Vec3(4.0f, 1.0f, 2.0f), Vec3(-20.0f, 135.0f, 0.0f), ortho);
        const Transform& t = camera->GetTransform();
        EXPECT_TRUE(VecNear(camera->WorldToScreenPoint(t.Position() + t.Forward() * 7.0f),
                            Vec3(kWidth / 2.0f, kHeight / 2.0f, 7.0f), 1e-2f));
    }
}

// The world is left-handed: looking along +z, +x is to the right and +y up on the screen.
TEST_F(CameraTest, RightAndUpInTheWorldAreRightAndUpOnTheScreen) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        const Camera* camera = MakeCamera(Vec3(0.0f), Vec3(0.0f), ortho);
        const Vec3 right = camera->WorldToScreenPoint(Vec3(1.0f, 0.0f, 10.0f));
        const Vec3 up = camera->WorldToScreenPoint(Vec3(0.0f, 1.0f, 10.0f));
        EXPECT_GT(right.x, kWidth / 2.0f);
        EXPECT_NEAR(right.y, kHeight / 2.0f, 1e-3f);
        EXPECT_GT(up.y, kHeight / 2.0f);
        EXPECT_NEAR(up.x, kWidth / 2.0f, 1e-3f);

        // Turned to look along +x (90 degrees about y), the camera's right is world -z.
        const Camera* turned = MakeCamera(Vec3(0.0f), Vec3(0.0f, 90.0f, 0.0f), ortho);
        EXPECT_GT(turned->WorldToScreenPoint(Vec3(10.0f, 0.0f, -1.0f)).x, kWidth / 2.0f);
        EXPECT_LT(turned->WorldToScreenPoint(Vec3(10.0f, 0.0f, 1.0f)).x, kWidth / 2.0f);
    }
}

// What the GL renderer relies on: Projection * View gives OpenGL clip space with near at -1 and
// far at +1, the frustum's edges at +-1, and the field of view / orthographic size as stated.
TEST_F(CameraTest, TheMatricesGiveOpenGlClipSpaceFromTheLeftHandedView) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* camera = MakeCamera(Vec3(2.0f, -1.0f, 5.0f), Vec3(15.0f, -40.0f, 0.0f), ortho);
        // Changed after the camera was made, so the matrices must follow the fields as they stand
        // now.
        camera->nearClipPlane = 0.5f;
        camera->farClipPlane = 200.0f;
        const Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        // The divide by w matters for perspective; an orthographic matrix leaves w at 1.
        auto ndc = [&](const Vec3& world) {
            const Vec4 clip = viewProjection * Vec4(world, 1.0f);
            return Vec3(clip) / clip.w;
        };
        const float far = camera->farClipPlane, near = camera->nearClipPlane;
        // Viewport z is a depth in world units, so passing the near distance gives a point on the
        // near plane.
        EXPECT_TRUE(VecNear(ndc(camera->ViewportToWorldPoint(Vec3(0.5f, 0.5f, near))),
                            Vec3(0.0f, 0.0f, -1.0f), 1e-4f));
        EXPECT_TRUE(
            VecNear(ndc(camera->ViewportToWorldPoint(Vec3(1.0f, 1.0f, far))), Vec3(1.0f, 1.0f, 1.0f), 1e-3f));
        const Vec3 corner = ndc(camera->ViewportToWorldPoint(Vec3(0.0f, 0.0f, 20.0f)));
        EXPECT_NEAR(corner.x, -1.0f, 1e-4f);
        EXPECT_NEAR(corner.y, -1.0f, 1e-4f);

        // The camera-space top edge at depth 10: tan(fov / 2) * 10 up, or orthographicSize up.
        const Transform& t = camera->GetTransform();
        // Half the visible height. With the defaults this is 10 * tan(30 degrees), about 5.77, in
        // perspective and 5 in orthographic, where depth plays no part.
        const float top = ortho ? camera->orthographicSize : 10.0f * std::tan(glm::radians(camera->fieldOfView * 0.5f));
        EXPECT_NEAR(ndc(t.Position() + t.Forward() * 10.0f + t.Up() * top).y, 1.0f, 1e-4f);
        // Field of view and orthographic size are both vertical, so the half width follows from
        // the aspect: 5 * 0.5625 = 2.8125 in orthographic.
        const float side = top * camera->Aspect();
        EXPECT_NEAR(ndc(t.Position() + t.Forward() * 10.0f + t.Right() * side).x, 1.0f, 1e-4f);

        // The view matrix is world to camera space with +z forward.
        EXPECT_TRUE(VecNear(Vec3(camera->ViewMatrix() * Vec4(t.Position() + t.Forward() * 3.0f, 1.0f)),
                            Vec3(0.0f, 0.0f, 3.0f), 1e-4f));
    }
}

// Meshes wind clockwise seen from outside, so the faces a camera sees are clockwise on screen (the
// renderer's glFrontFace(GL_CW)).
TEST_F(CameraTest, AFaceSeenFromOutsideIsClockwiseOnScreen) {
    Camera* camera = MakeCamera(Vec3(0.3f, 0.2f, -5.0f));
    const MeshPtr cube = Primitives::Cube();
    int seen = 0;
    for (std::size_t i = 0; i < cube->indices.size(); i += 3) {
        const Vec3 a = cube->vertices[cube->indices[i]], b = cube->vertices[cube->indices[i + 1]], c = cube->vertices[cube->indices[i + 2]];
        const Vec3 normal = cube->normals[cube->indices[i]];
        // Uses the direction from the face to the camera's position, not the camera's forward
        // axis, since perspective sight lines fan out. The face is flat, so one vertex and its
        // normal decide for the whole triangle.
        const bool facing = glm::dot(normal, camera->GetTransform().Position() - a) > 0.0f;
        const Vec3 sa = camera->WorldToScreenPoint(a), sb = camera->WorldToScreenPoint(b), sc = camera->WorldToScreenPoint(c);
        // Twice the area, by cross product with screen y pointing up: (0,0), (1,0), (0,1) gives 1,
        // and swapping the last two points gives -1.
        const float signedArea = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);  // > 0: counter-clockwise
        if (facing) {
            ++seen;
            EXPECT_LT(signedArea, 0.0f) << "triangle " << i / 3;
        } else {
            EXPECT_GT(signedArea, 0.0f) << "triangle " << i / 3;
        }
    }
    // Without this the test would pass on an empty mesh or if no face turned towards the camera.
    EXPECT_GT(seen, 0);
}

TEST_F(CameraTest, TheRayThroughTheViewportCentreRunsAlongForwardFromTheNearPlane) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* camera = MakeCamera(Vec3(-2.0f, 3.0f, 1.0f), Vec3(25.0f, 70.0f, 10.0f), ortho);
        const Transform& t = camera->GetTransform();
        const Ray centre = camera->ViewportPointToRay(Vec3(0.5f, 0.5f, 0.0f));
        EXPECT_TRUE(VecNear(centre.direction, t.Forward(), 1e-5f));
        // The viewport point has z 0, yet the ray starts on the near plane, 0.3 ahead by default.
        EXPECT_TRUE(VecNear(centre.origin, t.Position() + t.Forward() * camera->nearClipPlane, 1e-4f));
        EXPECT_NEAR(glm::length(centre.direction), 1.0f, 1e-6f);

        // Any ray passes through the world points of its viewport point at every depth.
        const Vec3 viewport(0.9f, 0.15f, 0.0f);
        const Ray ray = camera->ViewportPointToRay(viewport);
        for (float depth : {1.0f, 30.0f}) {
            // With a unit direction the dot product is the distance along the ray to the point
            // nearest the target. That point equals the target only if the ray passes through it.
            const Vec3 onRay = ray.GetPoint(glm::dot(camera->ViewportToWorldPoint(Vec3(viewport.x, viewport.y, depth)) - ray.origin, ray.direction));
            EXPECT_TRUE(
                VecNear(onRay, camera->ViewportToWorldPoint(Vec3(viewport.x, viewport.y, depth)), 1e-3f));
        }
        // Orthographic rays stay parallel to forward even away from the centre.
        if (ortho) {
            EXPECT_TRUE(VecNear(ray.direction, t.Forward(), 1e-5f));
        }

        // Screen rays are viewport rays in pixels.
        const Ray screen = camera->ScreenPointToRay(Vec3(0.9f * kWidth, 0.15f * kHeight, 0.0f));
        EXPECT_TRUE(VecNear(screen.origin, ray.origin, 1e-4f));
        EXPECT_TRUE(VecNear(screen.direction, ray.direction, 1e-5f));
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = MakeCamera();
    EXPECT_EQ(Camera::Main(), nullptr);

    // Made before the other tagged cameras, so it would be picked first if the enabled state were
    // ignored.
    Camera* disabled = MakeCamera();
    disabled->GetGameObject().tag = "MainCamera";
    disabled->SetEnabled(false);
    Camera* main = MakeCamera();
    main->GetGameObject().tag = "MainCamera";
    Camera* second = MakeCamera();
    second->GetGameObject().tag = "MainCamera";
    // Two cameras qualify here, and the one made earlier is expected.
    EXPECT_EQ(Camera::Main(), main);

    main->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    // Takes effect at once, with no frame in between; the pointer must not be used afterwards.
    DestroyImmediate(&second->GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), disabled);

    EXPECT_EQ(Camera::AllCameras().size(), 2u);  // untagged and disabled-then-enabled; main is inactive
    EXPECT_EQ(Camera::AllCameras().front(), untagged);
}

TEST_F(CameraTest, AViewportRectDrawsIntoItsPartOfTheScreen) {
    Camera* camera = MakeCamera();
    camera->rect = Camera::ViewportRect{0.5f, 0.0f, 0.5f, 0.25f};
    const Camera::ViewportRect pixels = camera->PixelRect();
    EXPECT_FLOAT_EQ(pixels.x, kWidth / 2.0f);
    EXPECT_FLOAT_EQ(pixels.width, kWidth / 2.0f);
    EXPECT_FLOAT_EQ(pixels.height, kHeight / 4.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), (kWidth / 2.0f) / (kHeight / 4.0f));
    // A point straight ahead lands in the centre of the rect, not of the screen: x = 540 + 270 =
    // 810, y = 480 / 2 = 240.
    EXPECT_TRUE(VecNear(camera->WorldToScreenPoint(Vec3(0.0f, 0.0f, 5.0f)),
                        Vec3(0.75f * kWidth, kHeight / 8.0f, 5.0f), 1e-2f));

    camera->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // Zero drops the explicit aspect and returns to the one derived from the rect, 540 / 480 =
    // 1.125.
    camera->SetAspect(0.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), (kWidth / 2.0f) / (kHeight / 4.0f));

    Screen::SetSize(800, 400);
    camera->rect = Camera::ViewportRect{};
    // The override is already gone, so this 2 comes from the new screen size, 800 / 400.
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
}

TEST_F(CameraTest, NonsenseSettingsStillGiveFiniteMatrices) {
    Camera* camera = MakeCamera(Vec3(1.0f), Vec3(0.0f, 45.0f, 0.0f));
    struct Case {
        float fov, size, near, far;
        bool ortho;
    };
    // Each row spoils one thing: a field of view of 0, 180 or NaN, a near plane at 0, beyond far
    // or equal to far, or a size of 0. Put straight into the projection formulas, several of these
    // divide by zero.
    const Case cases[] = {
        {0.0f, 5.0f, 0.3f, 1000.0f, false}, {180.0f, 5.0f, 0.3f, 1000.0f, false}, {60.0f, 5.0f, 0.0f, 1000.0f, false},
        {60.0f, 5.0f, 10.0f, 1.0f, false},  {60.0f, 0.0f, 0.3f, 1000.0f, true},   {60.0f, 5.0f, 2.0f, 2.0f, true},
        {NAN, 5.0f, 0.3f, 1000.0f, false},
    };
    for (const Case& c : cases) {
        camera->fieldOfView = c.fov;
        camera->orthographicSize = c.size;
        camera->nearClipPlane = c.near;
        camera->farClipPlane = c.far;
        camera->orthographic = c.ortho;
        EXPECT_TRUE(Finite(camera->ProjectionMatrix())) << "fov " << c.fov << " size " << c.size << " near " << c.near;
        const Vec3 p = camera->WorldToScreenPoint(Vec3(3.0f, 1.0f, 8.0f));
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        const Ray ray = camera->ViewportPointToRay(Vec3(0.2f, 0.7f, 0.0f));
        // A NaN direction fails here too, because no comparison with NaN holds.
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
    // A point in the camera's own plane stays finite too.
    camera->orthographic = false;
    // The last case left NaN here.
    camera->fieldOfView = 60.0f;
    // One unit to the right at depth 0, where a plain perspective divide would divide by zero.
    const Vec3 beside = camera->WorldToViewportPoint(camera->GetTransform().Position() + camera->GetTransform().Right());
    EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
    EXPECT_NEAR(beside.z, 0.0f, 1e-5f);
}

TEST_F(CameraTest, FieldOfViewHelpersConvertBetweenVerticalAndHorizontal) {
    EXPECT_NEAR(Camera::VerticalToHorizontalFieldOfView(90.0f, 1.0f), 90.0f, 1e-4f);
    // The half-angle tangent scales with the aspect, not the angle itself: 60 degrees at aspect 2
    // gives about 98.2, not 120.
    EXPECT_NEAR(Camera::VerticalToHorizontalFieldOfView(60.0f, 2.0f), 2.0f * glm::degrees(std::atan(2.0f * std::tan(glm::radians(30.0f)))), 1e-4f);
    for (float aspect : {0.5625f, 1.0f, 1.7778f}) {
        EXPECT_NEAR(Camera::HorizontalToVerticalFieldOfView(Camera::VerticalToHorizontalFieldOfView(47.0f, aspect), aspect), 47.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace hl
