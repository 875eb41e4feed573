#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace hl {

class Component;

// The one optional argument an event list entry or an animation event may carry.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

// An operation callable by name: delayed calls, repeating calls, animation events and event lists all
// name one. What is stored is a typed call; the name sits beside it for lookup and cancellation.
struct Operation {
    std::string_view name;
    void (*invoke)(Component& target, const OpArg& arg) = nullptr;
};

namespace detail {
template <class P>
P ConvertArg(const OpArg& arg) {
    using V = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<V, int>) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
        if (auto* i = std::get_if<int>(&arg)) return *i;
        return 0;
    } else if constexpr (std::is_same_v<V, float>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
        if (auto* f = std::get_if<float>(&arg)) return *f;
        return 0.0f;
    } else if constexpr (std::is_same_v<V, bool>) {
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        return false;
    } else {
        static_assert(std::is_convertible_v<const std::string&, P>, "operation argument must be int, float, bool or string");
        static const std::string kEmpty;
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return kEmpty;
    }
}

template <class M>
struct MethodTraits;
template <class T>
struct MethodTraits<void (T::*)()> {
    using Class = T;
};
template <class T, class P>
struct MethodTraits<void (T::*)(P)> {
    using Class = T;
    using Param = P;
};
}  // namespace detail

// Op<&GameController::StartGame>("StartGame") builds a table entry for a member taking no argument or
// one int, float, bool or string argument.
template <auto Method>
constexpr Operation Op(std::string_view name) {
    using Traits = detail::MethodTraits<decltype(Method)>;
    using T = typename Traits::Class;
    return Operation{name, [](Component& target, const OpArg& arg) {
                         auto& self = static_cast<T&>(target);
                         if constexpr (requires { typename Traits::Param; }) {
                             (self.*Method)(detail::ConvertArg<typename Traits::Param>(arg));
                         } else {
                             (void)arg;
                             (self.*Method)();
                         }
                     }};
}

[[nodiscard]] inline const Operation* FindOperationIn(std::span<const Operation> table, std::string_view name) noexcept {
    for (const Operation& op : table) {
        if (op.name == name) return &op;
    }
    return nullptr;
}

}  // namespace hl
