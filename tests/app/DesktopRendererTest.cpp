// The desktop renderer, drawn off screen in a hidden window and read back. Needs a display (the
// test script runs the suite under Xvfb with Mesa when there is none); without one every test here
// is skipped with the reason.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/DesktopRenderer.h"
#include "app/desktop/DesktopRunner.h"
#include "app/desktop/DesktopWindow.h"
#include "app/gl/GlMeshBatcher.h"
#include "app/gl/GraphicsSettings.h"
#include "app/gl/GlFramebuffer.h"
#include "app/run/Session.h"
#include "content/scenes/World.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenFader.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/TestEngine.h"

#include <stb_image.h>

namespace app {
namespace {

using hl::Color;
using hl::Vec3;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kDt = 1.0f / 60.0f;

struct Pixel {
    int r, g, b;
};

// A read-back picture addressed like the screen: pixels, origin bottom left.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top

    [[nodiscard]] Pixel At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    [[nodiscard]] Pixel At(const Vec3& screen) const {
        return At(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
    }
};

int Byte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

::testing::AssertionResult Near(const Pixel& p, const Color& c, int tolerance = 3) {
    const int r = Byte(c.r), g = Byte(c.g), b = Byte(c.b);
    if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not (" << r << ", " << g
                                         << ", " << b << ") within " << tolerance;
}

// Share of the pixels inside `rect` (shrunk by a margin, to stay clear of edges) that show `c`.
double ShareShowing(const Picture& picture, const hl::Rect& rect, const Color& c) {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(rect.y) + 4; y < static_cast<int>(rect.YMax()) - 4; ++y) {
        for (int x = static_cast<int>(rect.x) + 4; x < static_cast<int>(rect.XMax()) - 4; ++x) {
            ++total;
            if (Near(picture.At(x, y), c)) ++hits;
        }
    }
    return total > 0 ? static_cast<double>(hits) / total : 0.0;
}

int DistinctColours(const Picture& picture) {
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i < picture.rgba.size() && seen.size() < 64; i += 4 * 97) {
        const std::uint32_t v = picture.rgba[i] << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2];
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
    }
    return static_cast<int>(seen.size());
}

class DesktopRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!DesktopRunner::DisplayAvailable()) {
            skip_ = "no display: DISPLAY and WAYLAND_DISPLAY are unset (scripts/test.sh runs these under Xvfb)";
            return;
        }
        DesktopWindow::Config config;
        config.width = kWidth;
        config.height = kHeight;
        config.hidden = true;
        config.fitToDisplay = false;
        std::string error;
        window_ = DesktopWindow::Open(config, error).release();
        if (window_ == nullptr) {
            skip_ = "no OpenGL 3.3 window could be opened: " + error;
            return;
        }
        renderer_ = new DesktopRenderer();
        target_ = new GlFramebuffer();
        if (error = renderer_->Init(*window_, kHeight); error.empty()) error = target_->Create(kWidth, kHeight, 0);
        if (!error.empty()) skip_ = "the renderer could not start: " + error;
    }

    static void TearDownTestSuite() {
        delete target_;
        delete renderer_;
        delete window_;
        target_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        hl::Screen::SetSize(kWidth, kHeight);
        (void)renderer_->Configure({Antialiasing::None, 1.0f});
    }

    [[nodiscard]] static Picture Render() {
        Picture picture{kWidth, kHeight, {}};
        target_->Bind();
        renderer_->Render(kWidth, kHeight, ++frame_);
        target_->ReadRgba(picture.rgba);
        return picture;
    }

    [[nodiscard]] static const GlSceneRenderer& Scene() { return renderer_->Scene(); }

    static inline std::string skip_;
    static inline DesktopWindow* window_ = nullptr;
    static inline DesktopRenderer* renderer_ = nullptr;
    static inline GlFramebuffer* target_ = nullptr;
    static inline std::uint64_t frame_ = 0;
};

// --- the game's screens ----------------------------------------------------------------------------

// A session of the real game at build index `scene`, run for `frames` frames.
class GameScreen {
public:
    GameScreen(int scene, int frames) {
        RunOptions options;
        options.fresh = true;
        options.scene = scene;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        options.screenGiven = true;
        error_ = session_.Begin(options);
        for (int i = 0; i < frames && error_.empty(); ++i) session_.Frame(kDt);
    }
    ~GameScreen() { session_.End(); }
    [[nodiscard]] const std::string& Error() const { return error_; }
    void Frame() { session_.Frame(kDt); }

private:
    Session session_;
    std::string error_;
};

// The screen rectangle and colour of a UI object that draws an image.
struct Shown {
    hl::Rect rect;
    Color color;
};

Shown Find(const char* name) {
    hl::GameObject* object = hl::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << "no active UI object named " << name;
    if (object == nullptr) return {};
    const auto* layout = object->GetComponent<hl::UiRect>();
    const auto* image = object->GetComponent<hl::Image>();
    EXPECT_TRUE(layout != nullptr && image != nullptr) << name << " has no rectangle or image";
    if (layout == nullptr || image == nullptr) return {};
    return {layout->ScreenRect(), image->DrawColor()};
}

void ExpectShowsItsColour(const Picture& picture, const char* name) {
    const Shown shown = Find(name);
    ASSERT_GT(shown.rect.width, 8.0f) << name;
    ASSERT_GT(shown.rect.x, 8.0f) << name << " touches the screen's edge";
    Color expected = shown.color;
    if (expected.a < 1.0f) {
        // See-through: blended over what lies beside it (a plain backdrop on these screens).
        const Pixel p = picture.At(static_cast<int>(shown.rect.x) - 6, static_cast<int>(shown.rect.Center().y));
        const Color under{p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1.0f};
        expected = Color::Lerp(under, expected.WithAlpha(1.0f), expected.a);
    }
    // Most of a button is its face; its label covers the rest.
    EXPECT_GT(ShareShowing(picture, shown.rect, expected), 0.6) << name << " does not show its colour";
}

TEST_F(DesktopRendererTest, TheSplashShowsTheTermsPanelWithItsAcceptButton) {
    GameScreen screen(0, 30);
    ASSERT_EQ(screen.Error(), "");
    const Picture picture = Render();
    EXPECT_GT(DistinctColours(picture), 3) << "the splash came out blank";
    ExpectShowsItsColour(picture, "PP");
    ExpectShowsItsColour(picture, "AcceptButton");
    // The button sits on the panel, which sits on the backdrop: three different colours stacked.
    const Shown panel = Find("PP");
    const Shown accept = Find("AcceptButton");
    EXPECT_LT(panel.rect.x, accept.rect.x);
    EXPECT_FALSE(Near(picture.At(static_cast<int>(panel.rect.x) - 10, static_cast<int>(panel.rect.Center().y)), panel.color));
}

TEST_F(DesktopRendererTest, TheModeMenuShowsBothModeButtons) {
    GameScreen screen(1, 30);
    ASSERT_EQ(screen.Error(), "");
    const Picture picture = Render();
    EXPECT_GT(DistinctColours(picture), 3);
    ExpectShowsItsColour(picture, "SlackLineButton");
    ExpectShowsItsColour(picture, "ZiplineButton");
}

TEST_F(DesktopRendererTest, TheGameplayMainMenuShowsThePlayButtonAndTintsItWhileHeld) {
    GameScreen screen(2, 30);
    ASSERT_EQ(screen.Error(), "");
    const Picture idle = Render();
    EXPECT_GT(DistinctColours(idle), 3);
    ExpectShowsItsColour(idle, "PlayButton");

    const Shown play = Find("PlayButton");
    const auto* button = hl::GameObject::Find("PlayButton")->GetComponent<hl::Button>();
    ASSERT_NE(button, nullptr);
    hl::Input::FeedMousePosition(play.rect.Center());
    hl::Input::FeedPointerDown(hl::Input::kMouse, play.rect.Center());
    screen.Frame();
    ASSERT_TRUE(button->IsPressed());
    const Picture held = Render();
    const Color tinted = Find("PlayButton").color;
    EXPECT_FALSE(Near(Pixel{Byte(tinted.r), Byte(tinted.g), Byte(tinted.b)}, play.color)) << "the pressed tint changes nothing";
    EXPECT_GT(ShareShowing(held, play.rect, tinted), 0.6) << "the held button does not show its pressed tint";
}

// --- the 3D scene ----------------------------------------------------------------------------------

// A bare engine with the UI and the fader, a camera at `eye` looking along +z, no fog, a black clear.
class Stage {
public:
    explicit Stage(Vec3 eye = Vec3(0.0f)) {
        hl::UiSystem::Install(engine_);
        hl::ScreenFader::Install(engine_);
        hl::GameObject* object = hl::GameObject::Create("Camera");
        object->tag = "MainCamera";
        object->GetTransform().SetPosition(eye);
        camera_ = object->AddComponent<hl::Camera>();
        camera_->clearMode = hl::Camera::ClearMode::SolidColor;
        camera_->backgroundColor = Color::kBlack;
        hl::RenderSettings::SetFog(false);
        hl::RenderSettings::SetAmbientLight(Color{0.2f, 0.2f, 0.2f, 1.0f});
    }
    ~Stage() { hl::UiSystem::Uninstall(engine_); }

    [[nodiscard]] hl::Camera& Camera() const { return *camera_; }
    void Tick() { engine_.Tick(kDt); }

    // A 1 x 1 quad facing the camera (-z), `size` across, at depth z on the camera's axis.
    static hl::MeshRenderer* Wall(float z, float size, const hl::Material& material) {
        hl::GameObject* wall = hl::Primitives::CreateObject(hl::PrimitiveType::Quad, "Wall", material);
        wall->GetTransform().SetPosition(Vec3(0.0f, 0.0f, z));
        wall->GetTransform().SetLocalScale(Vec3(size, size, 1.0f));
        return wall->GetComponent<hl::MeshRenderer>();
    }

private:
    hl::test::TestEngine engine_;
    hl::Camera* camera_ = nullptr;
};

TEST_F(DesktopRendererTest, ACubeLandsWhereTheCameraProjectsItLitOnTheFacesTheLightReaches) {
    Stage stage(Vec3(0.0f, 0.0f, -10.0f));
    hl::GameObject* sun = hl::GameObject::Create("Sun");  // travels along +z, away from the camera
    sun->AddComponent<hl::Light>()->color = Color{0.6f, 0.6f, 0.6f, 1.0f};
    const Color base{1.0f, 0.5f, 0.25f, 1.0f};
    hl::GameObject* cube = hl::Primitives::CreateObject(hl::PrimitiveType::Cube, "Cube", hl::Material::Lit(base));
    cube->GetTransform().SetPosition(Vec3(2.0f, 1.0f, 0.0f));  // right of and above the axis
    stage.Tick();
    const Picture picture = Render();
    const hl::Camera& camera = stage.Camera();

    // The face toward the camera is lit fully: base * (ambient + light).
    const Vec3 front = camera.WorldToScreenPoint(Vec3(2.0f, 1.0f, -0.5f));
    EXPECT_GT(front.x, kWidth / 2.0f);
    EXPECT_GT(front.y, kHeight / 2.0f);
    EXPECT_TRUE(Near(picture.At(front), base * 0.8f));
    const Vec3 frontLowLeft = camera.WorldToScreenPoint(Vec3(1.5f, 0.5f, -0.5f));
    const Vec3 frontHighRight = camera.WorldToScreenPoint(Vec3(2.5f, 1.5f, -0.5f));
    EXPECT_TRUE(Near(picture.At(frontLowLeft + Vec3(3.0f, 3.0f, 0.0f)), base * 0.8f));
    EXPECT_TRUE(Near(picture.At(frontHighRight - Vec3(3.0f, 3.0f, 0.0f)), base * 0.8f));
    // Beyond its right and top edges there is nothing: the cube's far faces are hidden.
    const int midY = static_cast<int>(front.y);
    EXPECT_TRUE(Near(picture.At(static_cast<int>(frontHighRight.x) + 4, midY), Color::kBlack));
    EXPECT_TRUE(Near(picture.At(static_cast<int>(front.x), static_cast<int>(frontHighRight.y) + 4), Color::kBlack));
    // The left face turns away from the camera's axis toward it: seen from outside, lit by ambient alone.
    EXPECT_TRUE(Near(picture.At(static_cast<int>(frontLowLeft.x) - 2, midY), base * 0.2f));
}

TEST_F(DesktopRendererTest, FogFollowsEachOfTheThreeFormulasPerPixel) {
    struct Case {
        const char* name;
        bool fog;
        hl::FogMode mode;
        float density, start, end, depth;
        bool receiveFog;
    };
    const Case cases[] = {
        {"linear", true, hl::FogMode::Linear, 0.0f, 5.0f, 25.0f, 10.0f, true},
        {"linear past its end", true, hl::FogMode::Linear, 0.0f, 5.0f, 25.0f, 40.0f, true},
        {"linear wall (end before start)", true, hl::FogMode::Linear, 0.0f, 30.0f, 12.0f, 10.0f, true},
        {"exponential", true, hl::FogMode::Exponential, 0.05f, 0.0f, 0.0f, 10.0f, true},
        {"exponential squared", true, hl::FogMode::ExponentialSquared, 0.05f, 0.0f, 0.0f, 20.0f, true},
        {"fog off", false, hl::FogMode::Exponential, 0.05f, 0.0f, 0.0f, 20.0f, true},
        {"material ignores fog", true, hl::FogMode::Exponential, 0.05f, 0.0f, 0.0f, 20.0f, false},
    };
    const Color fogColor{0.2f, 0.4f, 0.9f, 1.0f};
    const Color surface{1.0f, 0.9f, 0.1f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        hl::RenderSettings::SetFog(c.fog);
        hl::RenderSettings::SetFogColor(fogColor);
        hl::RenderSettings::SetFogMode(c.mode);
        hl::RenderSettings::SetFogDensity(c.density);
        hl::RenderSettings::SetFogStartDistance(c.start);
        hl::RenderSettings::SetFogEndDistance(c.end);
        hl::Material material = hl::Material::Unlit(surface);
        material.receiveFog = c.receiveFog;
        Stage::Wall(c.depth, 1000.0f, material);
        stage.Tick();
        const Picture picture = Render();
        const float f = c.receiveFog ? hl::RenderSettings::FogFactor(c.depth) : 1.0f;
        const Color expected = Color::Lerp(fogColor, surface, f);
        // The wall is perpendicular to the view: every pixel has the same depth.
        EXPECT_TRUE(Near(picture.At(kWidth / 2, kHeight / 2), expected));
        EXPECT_TRUE(Near(picture.At(10, 10), expected));
    }
}

TEST_F(DesktopRendererTest, AFloorRunningIntoTheFogFollowsTheCurveAtEveryDepthWhateverTheSizeOfItsTriangles) {
    // A floor 400 units across under a camera 4 units up, in fog that is half gone at about 40:
    // made of two triangles (their fog must be worked out at each pixel) or of squares short
    // enough for it to be worked out at their corners.
    struct Case {
        const char* name;
        int subdivisions;
    };
    const Case cases[] = {{"two triangles", 1}, {"fine squares", 80}};
    const Color fogColor{0.2f, 0.4f, 0.9f, 1.0f};
    const Color surface{1.0f, 0.9f, 0.1f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(Vec3(0.0f, 4.0f, 0.0f));
        hl::RenderSettings::SetFog(true);
        hl::RenderSettings::SetFogColor(fogColor);
        hl::RenderSettings::SetFogMode(hl::FogMode::ExponentialSquared);
        hl::RenderSettings::SetFogDensity(0.02f);
        hl::GameObject* floor = hl::Primitives::CreateObject(hl::PrimitiveType::Plane, "Floor", hl::Material::Unlit(surface));
        floor->GetComponent<hl::MeshFilter>()->mesh = hl::Primitives::Plane(c.subdivisions);
        floor->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 200.0f));
        floor->GetTransform().SetLocalScale(Vec3(40.0f, 1.0f, 40.0f));
        stage.Tick();
        const Picture picture = Render();
        int checked = 0;
        for (int y = 4; y < kHeight / 2 - 8; y += 24) {
            for (const int x : {20, kWidth / 2, kWidth - 20}) {
                // Where the pixel's centre looks at the floor, and that point's depth before the camera.
                const hl::Ray ray = stage.Camera().ScreenPointToRay(Vec3(x + 0.5f, y + 0.5f, 0.0f));
                const Vec3 hit = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
                const Color expected = Color::Lerp(fogColor, surface, hl::RenderSettings::FogFactor(hit.z));
                EXPECT_TRUE(Near(picture.At(x, y), expected)) << "at (" << x << ", " << y << "), depth " << hit.z;
                ++checked;
            }
        }
        EXPECT_GT(checked, 40);
    }
}

TEST_F(DesktopRendererTest, TransparentMeshesBlendOverOpaqueOnesFarToNear) {
    Stage stage;
    // Made nearest first, so only sorting can get the blending right.
    Stage::Wall(5.0f, 4.0f, hl::Material::Transparent(Color{0.0f, 1.0f, 0.0f, 0.5f}, false));
    Stage::Wall(6.0f, 4.0f, hl::Material::Transparent(Color{0.0f, 0.0f, 1.0f, 0.5f}, false));
    Stage::Wall(10.0f, 2.0f, hl::Material::Unlit(Color::kRed));  // behind both, smaller
    Stage::Wall(20.0f, 16.0f, hl::Material::Transparent(Color::kWhite.WithAlpha(0.9f), false));  // partly behind the red wall
    stage.Tick();
    const Picture picture = Render();
    const hl::Camera& camera = stage.Camera();
    // Over the red wall: blue over red, then green over that.
    const Color overRed = Color::Lerp(Color::Lerp(Color::kRed, Color::kBlue, 0.5f), Color::kGreen, 0.5f);
    EXPECT_TRUE(Near(picture.At(camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 5.0f))), overRed));
    // Beside the red wall, over the far white one: white, then blue, then green.
    const Color overWhite = Color::Lerp(Color::Lerp(Color::kWhite * 0.9f, Color::kBlue, 0.5f), Color::kGreen, 0.5f);
    EXPECT_TRUE(Near(picture.At(camera.WorldToScreenPoint(Vec3(1.6f, 1.6f, 5.0f))), overWhite));
}

// A unit square facing -z like Primitives::Quad, in n x n cells: too many vertices to be merged
// with other meshes, so it is drawn alone from its own copy on the GPU.
hl::MeshPtr BigQuad(int n) {
    auto mesh = std::make_shared<hl::Mesh>();
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            mesh->vertices.emplace_back(-0.5f + static_cast<float>(i) / n, 0.5f - static_cast<float>(j) / n, 0.0f);
            mesh->normals.emplace_back(0.0f, 0.0f, -1.0f);
        }
    }
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    mesh->MarkChanged();
    return mesh;
}

TEST_F(DesktopRendererTest, AMeshIsUploadedAgainOnlyWhenItsVersionChanges) {
    Stage stage;
    hl::MeshRenderer* wall = Stage::Wall(5.0f, 4.0f, hl::Material::Unlit(Color::kWhite));
    wall->GetComponent<hl::MeshFilter>()->mesh = BigQuad(48);
    ASSERT_GT(wall->Filter()->mesh->vertices.size(), GlMeshBatcher::kMaxVertices);
    hl::Mesh& mesh = *wall->Filter()->mesh;
    mesh.colors.assign(mesh.vertices.size(), Color::kRed);
    mesh.MarkChanged();
    stage.Tick();
    const Vec3 centre = stage.Camera().WorldToScreenPoint(Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_TRUE(Near(Render().At(centre), Color::kRed));
    const std::size_t uploads = Scene().Meshes().UploadCount();

    mesh.colors.assign(mesh.vertices.size(), Color::kGreen);  // edited in place, not yet marked
    EXPECT_TRUE(Near(Render().At(centre), Color::kRed));
    EXPECT_EQ(Scene().Meshes().UploadCount(), uploads);

    mesh.MarkChanged();
    EXPECT_TRUE(Near(Render().At(centre), Color::kGreen));
    EXPECT_EQ(Scene().Meshes().UploadCount(), uploads + 1);
    EXPECT_TRUE(Near(Render().At(centre), Color::kGreen));
    EXPECT_EQ(Scene().Meshes().UploadCount(), uploads + 1);
}

TEST_F(DesktopRendererTest, ParticlesAreCameraFacingSquaresOfTheirSizeAndColour) {
    Stage stage;
    // The camera looks across at the emitter from the side: the quad still faces it.
    stage.Camera().GetTransform().SetPositionAndRotation(Vec3(-10.0f, 0.0f, 10.0f), hl::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    hl::GameObject* emitter = hl::GameObject::Create("Emitter");
    emitter->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    auto* particles = emitter->AddComponent<hl::ParticleSystem>();
    particles->playOnAwake = false;
    particles->emission.enabled = false;
    particles->shape.type = hl::ParticleSystem::ShapeType::Point;
    particles->startSpeed = 0.0f;
    particles->startLifetime = 100.0f;
    particles->startSize = 2.0f;
    particles->startColor = Color::kMagenta;
    particles->simulationSpace = hl::ParticleSystem::SimulationSpace::World;
    stage.Tick();
    particles->Emit(1);
    ASSERT_EQ(particles->ParticleCount(), 1);
    const Picture picture = Render();
    const hl::Camera& camera = stage.Camera();
    const Vec3 centre = camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(Near(picture.At(centre), Color::kMagenta));
    // One unit either side of the centre along the view's right is the quad's edge.
    const Vec3 inside = camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 10.0f) + Vec3(0.0f, 0.0f, -0.9f));
    const Vec3 outside = camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 10.0f) + Vec3(0.0f, 0.0f, -1.2f));
    EXPECT_TRUE(Near(picture.At(inside), Color::kMagenta));
    EXPECT_TRUE(Near(picture.At(outside), Color::kBlack));
}

TEST_F(DesktopRendererTest, AStretchedParticleIsAStreakAlongItsMotionAsWideAsItsSize) {
    Stage stage;
    stage.Camera().GetTransform().SetPositionAndRotation(Vec3(-10.0f, 0.0f, 10.0f), hl::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    hl::GameObject* emitter = hl::GameObject::Create("Emitter");
    // Its forward turned up: the particle rises across the view.
    emitter->GetTransform().SetPositionAndRotation(Vec3(0.0f, 0.0f, 10.0f), hl::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    auto* particles = emitter->AddComponent<hl::ParticleSystem>();
    particles->playOnAwake = false;
    particles->emission.enabled = false;
    particles->shape.type = hl::ParticleSystem::ShapeType::Point;
    particles->startSpeed = 10.0f;
    particles->startLifetime = 100.0f;
    particles->startSize = 0.5f;
    particles->startColor = Color::kMagenta;
    particles->simulationSpace = hl::ParticleSystem::SimulationSpace::World;
    particles->velocityStretch = 0.2f;  // 0.25 + 0.5 x 0.2 x 10 = 1.25 units either way along the motion
    stage.Tick();
    particles->Emit(1);
    ASSERT_EQ(particles->ParticleCount(), 1);
    const Picture picture = Render();
    const hl::Camera& camera = stage.Camera();
    const Vec3 centre(0.0f, 0.0f, 10.0f);
    EXPECT_TRUE(Near(picture.At(camera.WorldToScreenPoint(centre)), Color::kMagenta));
    EXPECT_TRUE(Near(picture.At(camera.WorldToScreenPoint(centre + Vec3(0.0f, 1.1f, 0.0f))), Color::kMagenta)) << "long along it";
    EXPECT_TRUE(Near(picture.At(camera.WorldToScreenPoint(centre + Vec3(0.0f, -1.1f, 0.0f))), Color::kMagenta));
    EXPECT_TRUE(Near(picture.At(camera.WorldToScreenPoint(centre + Vec3(0.0f, 1.5f, 0.0f))), Color::kBlack));
    EXPECT_TRUE(Near(picture.At(camera.WorldToScreenPoint(centre + Vec3(0.0f, 0.0f, -0.4f))), Color::kBlack)) << "thin across";
    EXPECT_TRUE(Near(picture.At(camera.WorldToScreenPoint(centre + Vec3(0.0f, 0.0f, -0.15f))), Color::kMagenta));
}

class LabelMaker final : public hl::Component {
public:
    void OnGUI() override {
        hl::GuiStyle style;
        style.fontSize = 40;
        style.textColor = Color::kWhite;
        hl::Gui::Label(hl::Rect{20.0f, 20.0f, 400.0f, 60.0f}, "Highline 123", style);
    }
};

TEST_F(DesktopRendererTest, GuiLabelsAreDrawnFromTheTopLeftAndTheFaderCoversEverything) {
    Stage stage;
    hl::GameObject::Create("Labels")->AddComponent<LabelMaker>();
    stage.Tick();
    ASSERT_EQ(hl::Gui::Labels().size(), 1u);
    const Picture labelled = Render();
    // The label's rectangle in screen pixels (origin bottom left): rows 880..940 from the bottom.
    int lit = 0;
    for (int y = kHeight - 80; y < kHeight - 20; ++y) {
        for (int x = 20; x < 420; ++x) lit += labelled.At(x, y).r > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 200) << "no text in the label's rectangle at the top left";
    int stray = 0;
    for (int y = 20; y < 80; ++y) {
        for (int x = 20; x < 420; ++x) stray += labelled.At(x, y).r > 128 ? 1 : 0;
    }
    EXPECT_EQ(stray, 0) << "the label was drawn at the bottom";

    hl::ScreenFader* fader = hl::ScreenFader::Instance();
    ASSERT_NE(fader, nullptr);
    fader->SetColor(Color{0.8f, 0.1f, 0.3f, 1.0f});
    fader->FadeOut(0.0f);
    stage.Tick();
    ASSERT_FLOAT_EQ(fader->Opacity(), 1.0f);
    const Picture faded = Render();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, kHeight - 1}, std::pair{30, kHeight - 50}}) {
        EXPECT_TRUE(Near(faded.At(x, y), Color{0.8f, 0.1f, 0.3f, 1.0f})) << x << ", " << y;
    }
}

TEST_F(DesktopRendererTest, AWindowNoticeShowsNearTheBottomOverTheFaderUntilItsTimeIsOver) {
    Stage stage;
    hl::ScreenFader* fader = hl::ScreenFader::Instance();
    ASSERT_NE(fader, nullptr);
    fader->SetColor(Color{0.0f, 0.0f, 1.0f, 1.0f});
    fader->FadeOut(0.0f);
    stage.Tick();
    // White text in a dark pill over the blue fader, in the lower part of the screen (rows from
    // the bottom here).
    const auto whiteBelow = [](const Picture& p) {
        int n = 0;
        for (int y = 0; y < kHeight / 3; ++y) {
            for (int x = 0; x < kWidth; ++x) n += p.At(x, y).r > 200 && p.At(x, y).b > 200 ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(whiteBelow(Render()), 0);
    renderer_->Ui().ShowNotice("Replay saved: replay-20270104-013000.script");
    EXPECT_GT(whiteBelow(Render()), 100);
    renderer_->Ui().ShowNotice("Replay saved", 0.0f);
    EXPECT_EQ(whiteBelow(Render()), 0) << "a notice whose time is over is not drawn";
    EXPECT_TRUE(renderer_->Ui().Notice().empty());
}

TEST_F(DesktopRendererTest, ATallerScreenGetsItsGlyphsBakedAgainForItsSize) {
    constexpr int kTallWidth = 1080, kTallHeight = 1920;
    GlFramebuffer tall;
    ASSERT_EQ(tall.Create(kTallWidth, kTallHeight, 0), "");
    Stage stage;
    hl::Screen::SetSize(kTallWidth, kTallHeight);
    hl::GameObject::Create("Labels")->AddComponent<LabelMaker>();
    stage.Tick();
    tall.Bind();
    renderer_->Render(kTallWidth, kTallHeight, ++frame_);
    EXPECT_FLOAT_EQ(renderer_->Ui().BakedFor(), static_cast<float>(kTallHeight));
    Picture picture{kTallWidth, kTallHeight, {}};
    tall.ReadRgba(picture.rgba);
    int lit = 0;
    for (int y = kTallHeight - 80; y < kTallHeight - 20; ++y) {
        for (int x = 20; x < 420; ++x) lit += picture.At(x, y).r > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 200) << "no text after the atlas was rebuilt";
    // Back at the usual size the small atlas returns.
    hl::Screen::SetSize(kWidth, kHeight);
    (void)Render();
    EXPECT_FLOAT_EQ(renderer_->Ui().BakedFor(), static_cast<float>(kHeight));
}

TEST_F(DesktopRendererTest, TheGameplayWorldShowsSkyAboveAndBothDecksAlongTheRope) {
    hl::test::TestEngine engine;
    hl::UiSystem::Install(engine);
    content::BuildGameplayWorld();
    hl::GameObject* cameraObject = content::BuildDefaultCamera();
    engine.Tick(kDt);
    const Picture picture = Render();
    hl::UiSystem::Uninstall(engine);
    const auto* camera = cameraObject->GetComponent<hl::Camera>();
    ASSERT_EQ(camera, hl::Camera::Main());

    // The top of the view is sky: blue above the horizon.
    const Pixel top = picture.At(kWidth / 2, kHeight - 5);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(top.b, 150);
    // Both rope ends are in view, in the middle column, the far one higher on screen.
    const Vec3 start = camera->WorldToScreenPoint(content::world::StartAnchor());
    const Vec3 far = camera->WorldToScreenPoint(content::world::FarAnchor());
    for (const Vec3& end : {start, far}) {
        EXPECT_GT(end.z, 0.0f);
        EXPECT_NEAR(end.x, kWidth / 2.0f, 1.0f);
        EXPECT_GT(end.y, 0.0f);
        EXPECT_LT(end.y, static_cast<float>(kHeight));
    }
    EXPECT_GT(far.y, start.y);
    // Just in front of each edge lies its deck: wood, warmer than the sky and the fog.
    for (const Vec3& deck : {content::world::StartAnchor() + Vec3(0.0f, -0.05f, -1.0f),
                             content::world::FarAnchor() + Vec3(0.0f, -0.05f, 1.0f)}) {
        const Pixel wood = picture.At(camera->WorldToScreenPoint(deck));
        EXPECT_GT(wood.r, wood.b) << "no deck at " << deck.z;
    }
}

TEST_F(DesktopRendererTest, AStillGameplayWorldIsDrawnWithoutAllocating) {
    hl::test::TestEngine engine;
    hl::UiSystem::Install(engine);
    content::BuildGameplayWorld();
    content::BuildDefaultCamera();
    engine.Tick(kDt);
    // The first frames upload the meshes and grow every list; the steady ones reuse them.
    for (int i = 0; i < 3; ++i) (void)Render();
    target_->Bind();
    std::size_t allocations = 0;
    {
        hl::test::AllocationCounter counter;
        renderer_->Render(kWidth, kHeight, ++frame_);
        allocations = counter.Count();
    }
    hl::UiSystem::Uninstall(engine);
    EXPECT_EQ(allocations, 0u);
}

TEST_F(DesktopRendererTest, SmallMeshesAreMergedIntoOneDrawLookingAsTheyDoAloneAndAreNotRebuiltWhileStill) {
    Stage stage(Vec3(0.0f, 0.0f, -12.0f));
    hl::GameObject* sun = hl::GameObject::Create("Sun");  // along +z, away from the camera
    sun->AddComponent<hl::Light>()->color = Color{0.6f, 0.6f, 0.6f, 1.0f};
    std::vector<hl::GameObject*> cubes;
    std::vector<Color> colours;
    for (int i = 0; i < 12; ++i) {
        const Color c{0.2f + 0.06f * static_cast<float>(i), 1.0f - 0.07f * static_cast<float>(i), 0.5f, 1.0f};
        hl::GameObject* cube = hl::Primitives::CreateObject(hl::PrimitiveType::Cube, "Cube", hl::Material::Lit(c));
        cube->GetTransform().SetPosition(Vec3(-3.0f + 2.0f * static_cast<float>(i % 4), -2.5f + 2.5f * static_cast<float>(i / 4), 0.0f));
        cubes.push_back(cube);
        colours.push_back(c);
    }
    // Mirrored in x: its triangles wind the other way, and its front face must still face the camera.
    cubes[5]->GetTransform().SetLocalScale(Vec3(-1.0f, 1.0f, 1.0f));
    stage.Tick();
    const Picture merged = Render();
    EXPECT_EQ(Scene().LastDrawCalls(), 1) << "twelve small cubes in one draw";
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        // The face toward the camera takes ambient and the whole light, as a cube drawn alone does.
        const Vec3 front = stage.Camera().WorldToScreenPoint(cubes[i]->GetTransform().Position() + Vec3(0.0f, 0.0f, -0.5f));
        EXPECT_TRUE(Near(merged.At(front), colours[i] * 0.8f)) << "cube " << i;
    }

    (void)Render();  // seen standing still: the cubes move to a settled batch
    const std::size_t builds = Scene().Batches().Builds();
    for (int i = 0; i < 3; ++i) (void)Render();
    EXPECT_EQ(Scene().Batches().Builds(), builds) << "a batch that stands still is sent again";

    cubes[0]->GetTransform().SetPosition(Vec3(-3.0f, -2.5f, -1.0f));
    stage.Tick();
    const Picture moved = Render();
    EXPECT_GT(Scene().Batches().Builds(), builds);
    const Vec3 front = stage.Camera().WorldToScreenPoint(Vec3(-3.0f, -2.5f, -1.5f));
    EXPECT_TRUE(Near(moved.At(front), colours[0] * 0.8f)) << "the moved cube is drawn where it went";
    (void)Render();
    const std::size_t settled = Scene().Batches().Builds();
    for (int i = 0; i < 3; ++i) (void)Render();
    EXPECT_EQ(Scene().Batches().Builds(), settled) << "once it stands still again, nothing is rebuilt";
}

TEST_F(DesktopRendererTest, AMeshChangedInPlaceWhileStandingStillIsKeptOutOfTheStillSceneryBatch) {
    // Like the rope: its transform never moves, its mesh is rebuilt in place every frame.
    Stage stage(Vec3(0.0f, 0.0f, -12.0f));
    hl::GameObject* sun = hl::GameObject::Create("Sun");
    sun->AddComponent<hl::Light>()->color = Color{0.6f, 0.6f, 0.6f, 1.0f};
    std::vector<hl::GameObject*> cubes;
    for (int i = 0; i < 12; ++i) {
        hl::GameObject* cube = hl::Primitives::CreateObject(hl::PrimitiveType::Cube, "Cube", hl::Material::Lit(Color::kWhite));
        cube->GetTransform().SetPosition(Vec3(-3.0f + 2.0f * static_cast<float>(i % 4), -2.5f + 2.5f * static_cast<float>(i / 4), 0.0f));
        cubes.push_back(cube);
    }
    hl::MeshFilter* filter = cubes[0]->GetComponent<hl::MeshFilter>();
    auto changing = std::make_shared<hl::Mesh>(*filter->mesh);
    filter->mesh = changing;
    stage.Tick();
    (void)Render();
    (void)Render();  // all standing still: one settled batch
    const Vec3 front = stage.Camera().WorldToScreenPoint(cubes[0]->GetTransform().Position() + Vec3(0.0f, 0.0f, -0.5f));
    const Color tints[] = {Color::kRed, Color{0.2f, 0.9f, 0.3f, 1.0f}, Color::kBlue, Color{0.9f, 0.8f, 0.1f, 1.0f}};
    std::size_t builds = 0;
    for (std::size_t frame = 0; frame < std::size(tints); ++frame) {
        changing->colors.assign(changing->vertices.size(), tints[frame]);
        changing->MarkChanged();
        if (frame == 1) builds = Scene().Batches().Builds();
        const Picture picture = Render();
        EXPECT_TRUE(Near(picture.At(front), tints[frame] * 0.8f)) << "frame " << frame << ": the new colours are drawn";
    }
    // From the second change on, only the changing cube's own batch is built again.
    EXPECT_EQ(Scene().Batches().Builds(), builds + std::size(tints) - 1);
    const GlMeshBatcher& batches = Scene().Batches();
    ASSERT_EQ(batches.Count(), 2u);
    for (std::size_t i = 0; i < batches.Count(); ++i) {
        const GlMeshBatcher::Batch& batch = batches.At(i);
        EXPECT_EQ(batch.built.size(), batch.key.settled ? 11u : 1u) << "batch " << i;
    }
}

TEST_F(DesktopRendererTest, AMeshWhollyOutsideTheViewIsNotDrawn) {
    Stage stage;  // at the origin, looking along +z
    hl::GameObject* behind = hl::Primitives::CreateObject(hl::PrimitiveType::Cube, "Behind", hl::Material::Lit(Color::kRed));
    behind->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -5.0f));
    hl::GameObject* aside = hl::Primitives::CreateObject(hl::PrimitiveType::Cube, "Aside", hl::Material::Lit(Color::kRed));
    aside->GetTransform().SetPosition(Vec3(60.0f, 0.0f, 5.0f));
    stage.Tick();
    (void)Render();
    EXPECT_EQ(Scene().LastDrawCalls(), 0);
    // A sphere that reaches into the view from beside it is drawn: the test is conservative.
    aside->GetTransform().SetLocalScale(Vec3(120.0f));
    stage.Tick();
    (void)Render();
    EXPECT_EQ(Scene().LastDrawCalls(), 1);
}

// --- anti-aliasing and render scale ----------------------------------------------------------------

// A white square turned by 20 degrees on black, unlit: its edges cross the pixel grid at a slant.
struct SlantedSquare {
    Stage stage;
    SlantedSquare() {
        hl::MeshRenderer* wall = Stage::Wall(10.0f, 6.0f, hl::Material::Unlit(Color::kWhite));
        wall->GetTransform().SetRotation(hl::Quaternion::Euler(0.0f, 0.0f, 20.0f));
        stage.Tick();
    }
};

// Pixels that are neither (nearly) black nor white: the blend of an edge.
int Blended(const Picture& picture) {
    int n = 0;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) n += picture.rgba[i] > 12 && picture.rgba[i] < 243 ? 1 : 0;
    return n;
}

TEST_F(DesktopRendererTest, EdgesAreSmoothedByTheEdgeFilterAndByMultisamplingAndLeftSteppedWithout) {
    SlantedSquare square;
    const Vec3 centre = square.stage.Camera().WorldToScreenPoint(Vec3(0.0f, 0.0f, 10.0f));
    struct Case {
        Antialiasing mode;
        bool smooth;
    };
    for (const Case& c : {Case{Antialiasing::None, false}, Case{Antialiasing::EdgeFilter, true}, Case{Antialiasing::Msaa, true}}) {
        SCOPED_TRACE(AntialiasingName(c.mode));
        (void)renderer_->Configure({c.mode, 1.0f});
        const Picture picture = Render();
        // Away from the edges every mode leaves the picture exactly as drawn.
        EXPECT_TRUE(Near(picture.At(centre), Color::kWhite, 0));
        EXPECT_TRUE(Near(picture.At(10, 10), Color::kBlack, 0));
        EXPECT_TRUE(Near(picture.At(kWidth - 10, kHeight - 10), Color::kBlack, 0));
        // The square's outline is about 4 x 300 pixels long; a smoothed one is blended along most of it.
        if (c.smooth) {
            EXPECT_GT(Blended(picture), 600);
        } else {
            EXPECT_EQ(Blended(picture), 0);
        }
    }
}

// The filter marks the pixels it smooths in the output's depth and does not clear it between
// frames: what frames before it marked must change nothing in a picture without edges, and a frame
// with edges after it is smoothed again.
TEST_F(DesktopRendererTest, TheEdgeFilterLeavesAFlatPictureAsDrawnAfterFramesWithEdgesAndSmoothsTheNext) {
    SlantedSquare square;
    (void)renderer_->Configure({Antialiasing::EdgeFilter, 1.0f});
    for (int i = 0; i < 3; ++i) EXPECT_GT(Blended(Render()), 600) << "frame " << i;
    hl::GameObject* wall = hl::GameObject::Find("Wall");
    ASSERT_NE(wall, nullptr);
    wall->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));  // behind the camera: all black
    square.stage.Tick();
    const Picture flat = Render();
    int lit = 0;
    for (std::size_t i = 0; i < flat.rgba.size(); i += 4) lit += flat.rgba[i] != 0 || flat.rgba[i + 1] != 0 || flat.rgba[i + 2] != 0 ? 1 : 0;
    EXPECT_EQ(lit, 0);
    wall->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    square.stage.Tick();
    EXPECT_GT(Blended(Render()), 600);
}

TEST_F(DesktopRendererTest, ASceneDrawnAtAFractionOfTheScreenFillsItAndLeavesTheUiSharp) {
    SlantedSquare square;
    hl::GameObject::Create("Labels")->AddComponent<LabelMaker>();
    square.stage.Tick();
    const Vec3 centre = square.stage.Camera().WorldToScreenPoint(Vec3(0.0f, 0.0f, 10.0f));
    const Picture full = Render();
    for (Antialiasing mode : {Antialiasing::None, Antialiasing::EdgeFilter, Antialiasing::Msaa}) {
        SCOPED_TRACE(AntialiasingName(mode));
        (void)renderer_->Configure({mode, 0.5f});
        const Picture half = Render();
        ASSERT_EQ(half.rgba.size(), full.rgba.size());
        // The square stays where it was and fills its middle; the corners of the screen stay black.
        EXPECT_TRUE(Near(half.At(centre), Color::kWhite, 0));
        EXPECT_TRUE(Near(half.At(5, 5), Color::kBlack, 0));
        EXPECT_TRUE(Near(half.At(kWidth - 5, kHeight - 5), Color::kBlack, 0));
        // The label is drawn at full size over it, pixel for pixel as before.
        int different = 0;
        for (int y = kHeight - 80; y < kHeight - 20; ++y) {
            for (int x = 20; x < 420; ++x) different += Near(half.At(x, y), Color{full.At(x, y).r / 255.0f, full.At(x, y).g / 255.0f, full.At(x, y).b / 255.0f, 1.0f}, 2) ? 0 : 1;
        }
        EXPECT_EQ(different, 0);
    }
}

// --- the real binary -------------------------------------------------------------------------------

struct Png {
    int width = 0, height = 0;
    Picture picture;
};

std::optional<Png> LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) return std::nullopt;
    Png png{w, h, Picture{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4)}};
    stbi_image_free(data);
    return png;
}

// On a still screen a host may let frames be kept: one that would show what the last one showed is
// not drawn, and one that is drawn, through the still screen's own picture of the scene, looks
// exactly as a frame drawn whole. The menu's people idle on in a view that stays put, so the scene
// is drawn again once the longer period for such motion has passed, not the view's shorter one.
// In a run every frame is drawn.
TEST_F(DesktopRendererTest, AStillScreensUnchangedFrameIsKeptAndADrawnOneLooksAsIfDrawnWhole) {
    (void)renderer_->Configure({Antialiasing::EdgeFilter, 1.0f});
    {
        GameScreen menu(2, 30);
        ASSERT_TRUE(menu.Error().empty()) << menu.Error();
        ASSERT_TRUE(hl::Application::StillScreen()) << "the gameplay menu is a still screen";
        const auto keeping = [](Picture* read) {
            target_->Bind();
            const bool drawn = renderer_->Render(kWidth, kHeight, ++frame_, true);
            if (read != nullptr) {
                *read = Picture{kWidth, kHeight, {}};
                target_->ReadRgba(read->rgba);
            }
            return drawn;
        };
        Picture kept;
        const auto firstDrawn = std::chrono::steady_clock::now();
        EXPECT_TRUE(keeping(&kept)) << "the first frame of a still screen is drawn";
        EXPECT_TRUE(kept.rgba == Render().rgba) << "the same picture as a frame drawn whole";
        EXPECT_TRUE(keeping(nullptr));
        EXPECT_FALSE(keeping(nullptr)) << "nothing changed: the frame is kept";
        EXPECT_FALSE(keeping(nullptr));

        for (int i = 0; i < 10; ++i) menu.Frame();
        std::this_thread::sleep_for(std::chrono::duration<double>(GlFrameRenderer::kStillScenePeriod));
        const std::chrono::duration<double> motion(GlFrameRenderer::kStillMotionPeriod);
        // (A slow machine may have taken the whole longer period by now; then there is nothing to tell.)
        if (std::chrono::steady_clock::now() - firstDrawn < motion) {
            EXPECT_FALSE(keeping(nullptr)) << "only the people moved, and they wait out the longer period";
        }
        std::this_thread::sleep_for(motion);
        EXPECT_TRUE(keeping(&kept)) << "the scene moved and its period is over";
        EXPECT_TRUE(kept.rgba == Render().rgba);

        hl::Application::SetStillScreen(false);
        EXPECT_TRUE(keeping(nullptr)) << "a run's frames are all drawn";
        EXPECT_TRUE(keeping(nullptr));
    }
    EXPECT_FALSE(hl::Application::StillScreen()) << "leaving the scene ends the still screen";
}

TEST_F(DesktopRendererTest, TheBinaryWritesTheScreenshotOfTheLastFrameAtTheScreenSize) {
    hl::test::TempDir dir;
    const std::string file = dir.File("splash.png");
    const auto result = hl::test::RunHighline({"--fresh", "--frames", "20", "--screenshot", file});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::optional<Png> png = LoadPng(file);
    ASSERT_TRUE(png.has_value()) << "not a PNG: " << file;
    EXPECT_EQ(png->width, kWidth);
    EXPECT_EQ(png->height, kHeight);
    EXPECT_GT(DistinctColours(png->picture), 3);

    const std::string small = dir.File("small.png");
    const auto sized = hl::test::RunHighline({"--fresh", "--frames", "5", "--screen", "270x480", "--scene", "1", "--screenshot", small});
    ASSERT_EQ(sized.exitCode, 0) << sized.output;
    const std::optional<Png> smallPng = LoadPng(small);
    ASSERT_TRUE(smallPng.has_value());
    EXPECT_EQ(smallPng->width, 270);
    EXPECT_EQ(smallPng->height, 480);
}

TEST_F(DesktopRendererTest, AScreenshotThatCannotBeTakenFailsWithAMessageAndNoFile) {
    hl::test::TempDir dir;
    const auto headless = hl::test::RunHighline({"--headless", "--fresh", "--screenshot", dir.File("a.png")});
    EXPECT_EQ(headless.exitCode, 2);
    EXPECT_NE(headless.output.find("--headless"), std::string::npos) << headless.output;

    const auto unwritable = hl::test::RunHighline({"--fresh", "--frames", "2", "--screenshot", dir.File("missing/dir/b.png")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.output.find("cannot write the screenshot"), std::string::npos) << unwritable.output;

    // Without a display the binary says how to get one instead of running headless.
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    const std::string wayland = std::getenv("WAYLAND_DISPLAY") != nullptr ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const auto noDisplay = hl::test::RunHighline({"--fresh", "--frames", "2", "--screenshot", dir.File("c.png")});
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_EQ(noDisplay.exitCode, 2);
    EXPECT_NE(noDisplay.output.find("xvfb-run"), std::string::npos) << noDisplay.output;
    for (const char* name : {"a.png", "c.png"}) EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
}

}  // namespace
}  // namespace app
