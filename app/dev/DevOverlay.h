#pragma once

#include <string>
#include <vector>

#include <imgui.h>
#include <span>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/input/Key.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/render/Gizmos.h"

namespace hl {
class Camera;
class Component;
class Engine;
class GameObject;
}  // namespace hl

namespace app {

// The developer overlay of --development runs, toggled by F1, drawn with Dear ImGui over the game:
//   - the scene tree: every object with its active flag and components (each with its enabled flag);
//   - the selected object: name, tag, local position, rotation and scale, and every registered
//     tuning field of its components (floats, ints, bools, vectors, rotations, colours), edited
//     live (hl::Fields);
//   - the time scale with its presets and the depth-of-field effect of the main camera;
//   - gizmos: the shapes components record in OnDrawGizmos (rope nodes, camera targets, zones and
//     triggers, ...; any component that overrides it draws), the physics colliders as wireframes
//     coloured by kind (hl::DrawColliderGizmos), and the selected object's axes, projected through
//     the main camera.
// While the overlay holds the mouse (a window under it), the game does not see mouse presses.
class DevOverlay {
public:
    // The key that shows and hides the overlay; the host catches it before the game sees it.
    static constexpr hl::Key kToggleKey = hl::Key::F1;

    // A gizmo segment on screen, ImGui coordinates (pixels, origin top left).
    struct ScreenLine {
        ImVec2 a, b;
        hl::Color color;
    };

    DevOverlay();

    [[nodiscard]] bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible) noexcept { visible_ = visible; }
    void Toggle() noexcept { visible_ = !visible_; }
    // Selects the first object of that name (inactive ones too); false when there is none.
    bool Select(hl::Engine& engine, std::string_view name);

    // Runs the gizmo pass of the engine's components and draws everything; call between ImGui's
    // NewFrame and Render, with the drawable size in pixels.
    void Draw(hl::Engine& engine, int width, int height);

    // The recorded gizmos as screen segments seen by `camera` on a screen `height` pixels high:
    // cubes as their twelve edges, spheres as three great circles; segments with an end behind the
    // camera are dropped.
    static void Project(const hl::Camera& camera, float height, std::span<const hl::Gizmos::Item> items,
                        std::vector<ScreenLine>& out);

    // Applies an edited value to a tuning field; exposed for tests. Values are given as floats
    // (an int field takes the rounded value, a bool field anything non-zero).
    static void Write(const hl::FieldRef& field, const float* values, int count);

private:
    void DrawTree(hl::Engine& engine);
    void DrawNode(hl::GameObject& object);
    void DrawInspector();
    void DrawComponent(hl::Component& component, int index);
    void DrawTimeAndEffects();
    void DrawGizmos(hl::Engine& engine, int width, int height);

    bool visible_ = false;
    bool gizmos_ = true;
    bool colliders_ = true;  // physics colliders as wireframes, with the gizmos
    hl::Ref<hl::GameObject> selected_;
    hl::FieldList fields_;
    std::vector<ScreenLine> lines_;
};

}  // namespace app
