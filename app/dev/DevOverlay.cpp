/*
 * Draws the developer's ImGui panels and the gizmo lines over the running game. Draw first
 * projects the gizmos through the main camera, then shows the scene window with time controls and
 * the object tree, then the inspector for the selected object. The tree and Select both set that
 * selection, which the inspector and the axis gizmo read. Component values reach the inspector as
 * field descriptions registered in the constructor; each widget edits a float copy, and Write
 * stores it back into the component by type.
 */
#include "app/dev/DevOverlay.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "camera/CameraFields.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderGizmos.h"
#include "platform/render/Camera.h"
#include "platform/render/DepthOfField.h"
#include "platform/render/Light.h"
#include "shell/flow/ShellFields.h"
#include "shell/ui/Sliders.h"
#include "slackline/SlacklineFields.h"
#include "zipline/ZiplineFields.h"

namespace app {

namespace {

constexpr float kTimePresets[] = {0.0f, 0.05f, 0.25f, 1.0f, 3.0f};
// Per circle; a sphere is three circles, so it costs 72 lines.
constexpr int kCircleSegments = 24;
// Drawn from the object's position along its own right, up and forward directions.
constexpr float kAxisLength = 1.0f;  // scene units of the selected object's axes

ImU32 ToIm(const hl::Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// The class name of a component: the registered one, or the compiler's, demangled.
std::string TypeName(const hl::Component& component) {
    if (std::string_view name = hl::Fields::TypeName(component); !name.empty()) return std::string(name);
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw type name is still shown rather than nothing.
    std::string name = status == 0 && demangled ? demangled.get() : typeid(component).name();
    // Searching backwards from position 0 tests the prefix only, so "hl::Light" becomes "Light"
    // while an "hl::" further inside a name stays.
    if (name.rfind("hl::", 0) == 0) name.erase(0, 4);
    return name;
}

// Describes the engine's own components for the inspector. The two numbers after a value are its
// range, which makes DrawComponent offer a slider.
void RegisterEngineFields() {
    using hl::FieldList;
    hl::Fields::Register<hl::Camera>("Camera", [](hl::Camera& c, FieldList& f) {
        f.Add("fieldOfView", c.fieldOfView, 1.0f, 120.0f);
        f.Add("nearClipPlane", c.nearClipPlane, 0.01f, 10.0f);
        f.Add("farClipPlane", c.farClipPlane, 10.0f, 5000.0f);
        f.Add("backgroundColor", c.backgroundColor);
    });
    hl::Fields::Register<hl::Light>("Light", [](hl::Light& c, FieldList& f) {
        f.Add("color", c.color);
        f.Add("intensity", c.intensity, 0.0f, 3.0f);
    });
    hl::Fields::Register<hl::DepthOfField>("DepthOfField", [](hl::DepthOfField& c, FieldList& f) {
        f.Add("focusDistance", c.focusDistance, 0.1f, 100.0f);
        f.Add("focusRange", c.focusRange, 0.1f, 50.0f);
        f.Add("maxBlur", c.maxBlur, 0.0f, 16.0f);
    });
}

}  // namespace

// Registration comes before any drawing, so that the inspector finds the field descriptions of
// each module the first time it shows a component.
DevOverlay::DevOverlay() {
    RegisterEngineFields();
    shell::RegisterFields();
    camera::RegisterFields();
    slackline::RegisterFields();
    zipline::RegisterFields();
    lines_.reserve(1024);
}

// Stores edited floats into the field's memory, cast to the type that field.type names; the two
// must agree. Read-only fields, null addresses and empty input are ignored, and a vector, rotation
// or colour with too few values keeps its old value whole rather than being partly written.
void DevOverlay::Write(const hl::FieldRef& field, const float* v, int count) {
    if (field.readOnly || field.address == nullptr || count <= 0) return;
    switch (field.type) {
        case hl::FieldType::Bool: *static_cast<bool*>(field.address) = v[0] != 0.0f; break;
        // Rounded to the nearest whole number, not cut off: 2.6 stores 3.
        case hl::FieldType::Int: *static_cast<int*>(field.address) = static_cast<int>(std::lround(v[0])); break;
        case hl::FieldType::Float: *static_cast<float*>(field.address) = v[0]; break;
        case hl::FieldType::Vector2:
            if (count >= 2) *static_cast<hl::Vec2*>(field.address) = hl::Vec2(v[0], v[1]);
            break;
        case hl::FieldType::Vector3:
            if (count >= 3) *static_cast<hl::Vec3*>(field.address) = hl::Vec3(v[0], v[1], v[2]);
            break;
        case hl::FieldType::Rotation:
            // Edited as Euler angles in degrees.
            if (count >= 3) *static_cast<hl::Quat*>(field.address) = hl::Quaternion::Euler(hl::Vec3(v[0], v[1], v[2]));
            break;
        case hl::FieldType::Colour:
            if (count >= 4) *static_cast<hl::Color*>(field.address) = hl::Color{v[0], v[1], v[2], v[3]};
            break;
    }
}

// Takes the first object whose name matches exactly, so among duplicates the engine's order
// decides. When none matches, the earlier selection stays.
bool DevOverlay::Select(hl::Engine& engine, std::string_view name) {
    for (const auto& object : engine.Objects()) {
        if (object->name == name) {
            selected_ = object.get();
            return true;
        }
    }
    return false;
}

// Must run inside an ImGui frame, since it opens windows and adds to a draw list. While hidden it
// returns before touching either, so gizmos are not collected then.
void DevOverlay::Draw(hl::Engine& engine, int width, int height) {
    if (!visible_) return;
    if (gizmos_) DrawGizmos(engine, width, height);
    // FirstUseEver makes these only starting values; a window the developer has moved or resized
    // keeps its place.
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width) * 0.45f, static_cast<float>(height) * 0.55f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Scene (F1 hides)")) {
        DrawTimeAndEffects();
        ImGui::Separator();
        DrawTree(engine);
    }
    // ImGui requires End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
    // Tested after the tree is drawn, so an object clicked there gets its inspector in the same
    // frame.
    if (selected_) {
        ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width) * 0.5f, 8.0f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width) * 0.48f, static_cast<float>(height) * 0.7f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowBgAlpha(0.85f);
        bool open = true;
        if (ImGui::Begin("Inspector", &open)) DrawInspector();
        ImGui::End();
        // The close button clears the selection, which also removes the object's axes from the
        // next frame's gizmos.
        if (!open) selected_ = nullptr;
    }
}

void DevOverlay::DrawTimeAndEffects() {
    float scale = hl::Time::TimeScale();
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 3.0f, "%.2f")) hl::Time::SetTimeScale(scale);
    for (float preset : kTimePresets) {
        char label[16];
        // %g drops trailing zeros, giving x0, x0.05, x0.25, x1 and x3. The labels also serve as
        // the buttons' ImGui ids, so presets must print differently.
        std::snprintf(label, sizeof label, "x%g", static_cast<double>(preset));
        if (ImGui::SmallButton(label)) hl::Time::SetTimeScale(preset);
        // Also runs after the last preset, which puts the gizmos checkbox on the same row.
        ImGui::SameLine();
    }
    ImGui::Checkbox("gizmos", &gizmos_);
    ImGui::SameLine();
    ImGui::Checkbox("colliders", &colliders_);
    hl::Camera* main = hl::Camera::Main();
    // These controls appear only when there is a main camera and it carries the effect.
    auto* effect = main != nullptr ? main->GetComponent<hl::DepthOfField>() : nullptr;
    if (effect != nullptr) {
        bool on = effect->IsEnabled();
        if (ImGui::Checkbox("depth of field", &on)) effect->SetEnabled(on);
        ImGui::SameLine();
        float focus = effect->focusDistance;
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
        if (ImGui::SliderFloat("focus", &focus, 0.5f, 60.0f, "%.1f")) {
            // Through the scene's focus slider when there is one, as a developer's slider would.
            if (auto* sliders = hl::FindObjectOfType<Sliders>(); sliders != nullptr && sliders->Effect() == effect) {
                sliders->Focus(focus);
            } else {
                // Reached when the scene has no such slider, or when it drives another effect and
                // moving it would leave this one unchanged.
                effect->focusDistance = focus;
            }
        }
    }
}

void DevOverlay::DrawTree(hl::Engine& engine) {
    ImGui::BeginChild("tree");
    for (const auto& object : engine.Objects()) {
        // The engine's list is flat, so only parentless objects start here; DrawNode reaches the
        // rest through their parents, and no child is listed twice.
        if (object->GetTransform().Parent() == nullptr) DrawNode(*object);
    }
    ImGui::EndChild();
}

// Draws one row and, if it is open, recurses into the children. The checkbox edits the object's
// own active flag, while the grey text follows the effective state, so a child with its box ticked
// still looks grey under an inactive parent.
void DevOverlay::DrawNode(hl::GameObject& object) {
    // The address serves as id because names may repeat; without it, rows of the same name would
    // share their open state and clicks.
    ImGui::PushID(&object);
    bool active = object.ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) object.SetActive(active);
    ImGui::SameLine();
    hl::Transform& transform = object.GetTransform();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (transform.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.0f));
    const bool open = ImGui::TreeNodeEx(object.name.c_str(), flags);
    // Must match the push above. Nothing between the two tests changes the active state, so the
    // style stack stays balanced.
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    // Refers to the tree node, the last item drawn. A click on the arrow only folds or unfolds the
    // row and does not select.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &object;
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        for (const auto& component : object.Components()) ImGui::TextUnformatted(TypeName(*component).c_str());
        ImGui::EndTooltip();
    }
    if (open) {
        for (hl::Transform* child : transform.Children()) DrawNode(child->GetGameObject());
        // An open node pushed a level that must be popped, and that includes leaves, which count
        // as open.
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DevOverlay::DrawInspector() {
    hl::GameObject* object = selected_;
    if (object == nullptr) return;
    bool active = object->ActiveSelf();
    if (ImGui::Checkbox("active", &active)) object->SetActive(active);
    ImGui::SameLine();
    ImGui::Text("%s  (tag %s)", object->name.c_str(), object->tag.c_str());
    hl::Transform& t = object->GetTransform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        // Edits a copy and goes through the setter only on a change, so an untouched object is
        // never written to. Passing &p.x relies on x, y and z lying next to each other as floats;
        // rotation and scale work the same way.
        hl::Vec3 p = t.LocalPosition();
        if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.SetLocalPosition(p);
        hl::Vec3 e = t.LocalEulerAngles();
        if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.SetLocalEulerAngles(e);
        hl::Vec3 s = t.LocalScale();
        if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.SetLocalScale(s);
        // Read after the edits above, so the line shows the position they lead to.
        const hl::Vec3 w = t.Position();
        ImGui::Text("world %.2f %.2f %.2f", static_cast<double>(w.x), static_cast<double>(w.y), static_cast<double>(w.z));
    }
    // The running index becomes the ImGui id, keeping two components of the same type on one
    // object apart.
    int index = 0;
    for (const auto& component : object->Components()) DrawComponent(*component, index++);
}

// Shows one component's header and, when unfolded, a widget for each described field. The field's
// value is copied into v, the widget changes the copy, and Write puts it back only if something
// changed.
void DevOverlay::DrawComponent(hl::Component& component, int index) {
    ImGui::PushID(index);
    bool enabled = component.IsEnabled();
    if (ImGui::Checkbox("##enabled", &enabled)) component.SetEnabled(enabled);
    ImGui::SameLine();
    const std::string name = TypeName(component);
    if (ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        // One list is reused for all components, so it has to be emptied before each description;
        // its entries point straight into the component being drawn.
        fields_.Clear();
        hl::Fields::Describe(component, fields_);
        for (const hl::FieldRef& field : fields_.All()) {
            const std::string label(field.name);
            float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            bool changed = false;
            if (field.readOnly) ImGui::BeginDisabled();
            // Equal limits mean no range, giving an endless drag instead of a slider. Only the Int
            // and Float cases look at it.
            const bool ranged = field.min < field.max;
            switch (field.type) {
                case hl::FieldType::Bool: {
                    bool b = *static_cast<bool*>(field.address);
                    changed = ImGui::Checkbox(label.c_str(), &b);
                    v[0] = b ? 1.0f : 0.0f;
                    break;
                }
                case hl::FieldType::Int: {
                    int i = *static_cast<int*>(field.address);
                    changed = ranged ? ImGui::SliderInt(label.c_str(), &i, static_cast<int>(field.min), static_cast<int>(field.max))
                                     : ImGui::DragInt(label.c_str(), &i);
                    v[0] = static_cast<float>(i);
                    break;
                }
                case hl::FieldType::Float:
                    v[0] = *static_cast<float*>(field.address);
                    changed = ranged ? ImGui::SliderFloat(label.c_str(), v, field.min, field.max)
                                     : ImGui::DragFloat(label.c_str(), v, 0.01f);
                    break;
                case hl::FieldType::Vector2: {
                    const auto& x = *static_cast<hl::Vec2*>(field.address);
                    v[0] = x.x, v[1] = x.y;
                    changed = ImGui::DragFloat2(label.c_str(), v, 0.01f);
                    break;
                }
                case hl::FieldType::Vector3: {
                    const auto& x = *static_cast<hl::Vec3*>(field.address);
                    v[0] = x.x, v[1] = x.y, v[2] = x.z;
                    changed = ImGui::DragFloat3(label.c_str(), v, 0.01f);
                    break;
                }
                case hl::FieldType::Rotation: {
                    // Shown as degrees and turned back into a quaternion by Write.
                    const hl::Vec3 e = hl::Quaternion::EulerAngles(*static_cast<hl::Quat*>(field.address));
                    v[0] = e.x, v[1] = e.y, v[2] = e.z;
                    changed = ImGui::DragFloat3(label.c_str(), v, 0.5f);
                    break;
                }
                case hl::FieldType::Colour: {
                    const auto& c = *static_cast<hl::Color*>(field.address);
                    v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                    changed = ImGui::ColorEdit4(label.c_str(), v);
                    break;
                }
            }
            if (field.readOnly) ImGui::EndDisabled();
            // Four values cover the largest type, a colour, so the count checks in Write pass;
            // smaller types ignore the rest.
            if (changed) Write(field, v, 4);
        }
    }
    ImGui::PopID();
}

// Turns gizmo shapes into 2D lines appended to `out`, which the caller empties beforehand. Solid
// shapes give the same edges as wire ones.
void DevOverlay::Project(const hl::Camera& camera, float height, std::span<const hl::Gizmos::Item> items,
                         std::vector<ScreenLine>& out) {
    auto segment = [&](const hl::Vec3& a, const hl::Vec3& b, const hl::Color& color) {
        const hl::Vec3 sa = camera.WorldToScreenPoint(a);
        const hl::Vec3 sb = camera.WorldToScreenPoint(b);
        const float nearPlane = camera.nearClipPlane;
        // A line with either end nearer than the near plane is dropped whole, not clipped, so long
        // lines vanish once one end passes the camera.
        if (sa.z < nearPlane || sb.z < nearPlane) return;  // behind the camera: no sensible line
        // Screen points count y upwards from the bottom and ImGui counts it down from the top: at
        // height 960, y 100 becomes 860.
        out.push_back({ImVec2(sa.x, height - sa.y), ImVec2(sb.x, height - sb.y), color});
    };
    for (const hl::Gizmos::Item& item : items) {
        switch (item.shape) {
            case hl::Gizmos::Shape::Line: segment(item.a, item.b, item.color); break;
            case hl::Gizmos::Shape::WireCube:
            case hl::Gizmos::Shape::SolidCube: {
                // For cubes, a is the centre and b the full size, hence the half extents.
                const hl::Vec3 h = item.b * 0.5f;
                auto corner = [&](int i) {
                    // Each of the three low bits picks a side on one axis: corner 5 (binary 101)
                    // is at +x, -y, +z.
                    return item.a + hl::Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
                };
                for (int i = 0; i < 8; ++i) {
                    for (int bit : {1, 2, 4}) {
                        // Joins a corner only to neighbours with one more bit set, so each of the
                        // 12 edges is drawn once. Corner 0 starts three edges, corner 7 none.
                        if ((i & bit) == 0) segment(corner(i), corner(i | bit), item.color);
                    }
                }
                break;
            }
            case hl::Gizmos::Shape::WireSphere:
            case hl::Gizmos::Shape::SolidSphere: {
                // Spheres keep their radius in b.x; the other two components are not read.
                const float r = item.b.x;
                for (int axis = 0; axis < 3; ++axis) {
                    auto at = [&](int k) {
                        const float a = 6.2831853f * static_cast<float>(k) / kCircleSegments;
                        const float c = std::cos(a) * r, s = std::sin(a) * r;
                        // Leaves out the chosen axis, giving one circle each in the yz, xz and xy
                        // planes.
                        return item.a + (axis == 0 ? hl::Vec3(0.0f, c, s) : axis == 1 ? hl::Vec3(c, 0.0f, s) : hl::Vec3(c, s, 0.0f));
                    };
                    // The last step joins point 23 to point 24, a full turn that lands on point 0
                    // and closes the circle.
                    for (int k = 0; k < kCircleSegments; ++k) segment(at(k), at(k + 1), item.color);
                }
                break;
            }
        }
    }
}

void DevOverlay::DrawGizmos(hl::Engine& engine, int width, int height) {
    const hl::Camera* camera = hl::Camera::Main();
    if (camera == nullptr) return;
    // The gizmo list is shared and static; without this, the items of earlier frames would be
    // drawn again.
    hl::Gizmos::Clear();
    engine.DrawGizmos();
    if (colliders_) hl::DrawColliderGizmos(engine);
    if (const hl::GameObject* object = selected_) {
        const hl::Transform& t = object->GetTransform();
        const hl::Vec3 o = t.Position();
        // The colour is global state picked up by the draw calls after it, so it is set before
        // each axis: red for right, green for up, blue for forward.
        hl::Gizmos::color = hl::Color::kRed;
        hl::Gizmos::DrawLine(o, o + t.Right() * kAxisLength);
        hl::Gizmos::color = hl::Color::kGreen;
        hl::Gizmos::DrawLine(o, o + t.Up() * kAxisLength);
        hl::Gizmos::color = hl::Color{0.2f, 0.4f, 1.0f, 1.0f};
        hl::Gizmos::DrawLine(o, o + t.Forward() * kAxisLength);
    }
    lines_.clear();
    Project(*camera, static_cast<float>(height), hl::Gizmos::Items(), lines_);
    // The background list puts the lines over the game picture but behind the ImGui windows.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Solid shapes show as translucent fills of their screen bounds would mislead; their edges suffice.
    for (const ScreenLine& line : lines_) list.AddLine(line.a, line.b, ToIm(line.color), 2.0f);
    (void)width;
}

}  // namespace app
