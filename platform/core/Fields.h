#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace hl {

class Component;

// What kind of value a tuning field holds; the developer overlay picks its editor by it.
enum class FieldType : std::uint8_t { Bool, Int, Float, Vector2, Vector3, Rotation, Colour };

// One public tuning value of a live component: its name as the design spells it, its type and its
// address. `min` < `max` suggests a slider range; otherwise the editor drags freely.
struct FieldRef {
    std::string_view name;
    FieldType type = FieldType::Float;
    void* address = nullptr;
    float min = 0.0f;
    float max = 0.0f;
    bool readOnly = false;  // shown, not edited (state the component owns from frame to frame)
};

// The list a component class fills with its tuning fields.
class FieldList {
public:
    void Add(std::string_view name, bool& value) { Push(name, FieldType::Bool, &value); }
    void Add(std::string_view name, int& value, float min = 0.0f, float max = 0.0f) { Push(name, FieldType::Int, &value, min, max); }
    void Add(std::string_view name, float& value, float min = 0.0f, float max = 0.0f) {
        Push(name, FieldType::Float, &value, min, max);
    }
    void Add(std::string_view name, Vec2& value) { Push(name, FieldType::Vector2, &value); }
    void Add(std::string_view name, Vec3& value) { Push(name, FieldType::Vector3, &value); }
    void Add(std::string_view name, Quat& value) { Push(name, FieldType::Rotation, &value); }
    void Add(std::string_view name, Color& value) { Push(name, FieldType::Colour, &value); }
    // The last field added becomes read-only.
    void ReadOnly() noexcept {
        if (!fields_.empty()) fields_.back().readOnly = true;
    }

    [[nodiscard]] const std::vector<FieldRef>& All() const noexcept { return fields_; }
    [[nodiscard]] const FieldRef* Find(std::string_view name) const noexcept;
    void Clear() noexcept { fields_.clear(); }

private:
    void Push(std::string_view name, FieldType type, void* address, float min = 0.0f, float max = 0.0f) {
        fields_.push_back(FieldRef{name, type, address, min, max, false});
    }
    std::vector<FieldRef> fields_;
};

// Which tuning fields each component class exposes, registered once per class by the code that
// owns it. The developer overlay reads them to show and edit live values; nothing in the game's
// rules depends on it. A class with no registration shows its type name and no fields.
class Fields {
public:
    template <class T>
    static void Register(std::string_view typeName, void (*describe)(T&, FieldList&)) {
        RegisterErased(std::type_index(typeid(T)), typeName,
                       [describe](Component& c, FieldList& out) { describe(static_cast<T&>(c), out); });
    }

    // The component's fields (appended to `out`); false when its class registered none.
    static bool Describe(Component& component, FieldList& out);
    // The registered name of the component's class, or empty.
    [[nodiscard]] static std::string_view TypeName(const Component& component) noexcept;

private:
    using Describer = std::function<void(Component&, FieldList&)>;
    static void RegisterErased(std::type_index type, std::string_view name, Describer describe);
};

}  // namespace hl
