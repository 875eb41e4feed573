/*
 * Maps each registered component class to its name and describer in one table shared by the whole
 * program. Describe and TypeName look a component up by its exact type, so a class derived from a
 * registered one needs its own registration.
 */
#include "platform/core/Fields.h"

#include <unordered_map>

#include "platform/core/Component.h"

namespace hl {

namespace {
struct Entry {
    std::string name;
    std::function<void(Component&, FieldList&)> describe;
};
// Built on the first call, so registrations made during static initialisation find it ready.
std::unordered_map<std::type_index, Entry>& Table() {
    static std::unordered_map<std::type_index, Entry> table;
    return table;
}
}  // namespace

const FieldRef* FieldList::Find(std::string_view name) const noexcept {
    for (const FieldRef& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

void Fields::RegisterErased(std::type_index type, std::string_view name, Describer describe) {
    // A second registration of a class replaces the first, so registering twice is harmless.
    Table()[type] = Entry{std::string(name), std::move(describe)};
}

bool Fields::Describe(Component& component, FieldList& out) {
    const auto it = Table().find(std::type_index(typeid(component)));
    if (it == Table().end()) return false;
    it->second.describe(component, out);
    return true;
}

// The view points into the table entry: rehashing leaves it valid, registering the class again may
// not.
std::string_view Fields::TypeName(const Component& component) noexcept {
    const auto it = Table().find(std::type_index(typeid(component)));
    return it == Table().end() ? std::string_view{} : std::string_view(it->second.name);
}

}  // namespace hl
