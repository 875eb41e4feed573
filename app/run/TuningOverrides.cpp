#include "app/run/TuningOverrides.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "camera/CameraFields.h"
#include "platform/core/Fields.h"
#include "platform/math/FloatChars.h"
#include "shell/flow/ShellFields.h"
#include "slackline/SlacklineFields.h"
#include "zipline/ZiplineFields.h"

namespace app {

std::optional<TuningOverride> ParseTuningOverride(std::string_view text, std::string& error) {
    const std::size_t dot = text.find('.');
    const std::size_t equals = text.find('=');
    if (dot == std::string_view::npos || equals == std::string_view::npos || dot == 0 || equals < dot + 2 ||
        equals + 1 >= text.size()) {
        error = "--tune needs Type.field=value, e.g. WalkingPlayer.moveSpeed=3";
        return std::nullopt;
    }
    TuningOverride tune;
    tune.type = std::string(text.substr(0, dot));
    tune.field = std::string(text.substr(dot + 1, equals - dot - 1));
    const std::string_view number = text.substr(equals + 1);
    const auto result = hl::FloatChars::Read(number.data(), number.data() + number.size(), tune.value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() || !std::isfinite(tune.value)) {
        error = "--tune " + std::string(text) + ": the value is not a number";
        return std::nullopt;
    }
    tune.text = std::string(text);
    return tune;
}

namespace {

std::string Shortest(double value) {
    char text[32];
    const auto end = hl::FloatChars::Write(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

std::string TuningOverrides::OutOfRange(const TuningOverride& tune, const hl::FieldRef& field) {
    if (field.type != hl::FieldType::Int && field.type != hl::FieldType::Float) return {};
    double low = 0.0, high = 0.0;
    if (field.min < field.max) {
        low = field.min;
        high = field.max;
    } else if (field.type == hl::FieldType::Int) {
        low = std::numeric_limits<int>::min();
        high = std::numeric_limits<int>::max();
    } else {
        low = -std::numeric_limits<float>::max();
        high = std::numeric_limits<float>::max();
    }
    if (std::isfinite(tune.value) && tune.value >= low && tune.value <= high) return {};
    return "--tune " + tune.text + ": " + tune.field + " takes " + Shortest(low) + " to " + Shortest(high);
}

TuningOverrides::TuningOverrides(std::vector<TuningOverride> overrides)
    : overrides_(std::move(overrides)), taken_(overrides_.size(), false), refused_(overrides_.size(), false) {
    shell::RegisterFields();
    camera::RegisterFields();
    slackline::RegisterFields();
    zipline::RegisterFields();
}

void TuningOverrides::Apply(hl::Engine& engine) {
    hl::FieldList fields;
    for (const auto& object : engine.Objects()) {
        for (const auto& component : object->Components()) {
            const std::string_view type = hl::Fields::TypeName(*component);
            if (type.empty()) continue;
            fields.Clear();
            bool described = false;
            for (std::size_t i = 0; i < overrides_.size(); ++i) {
                const TuningOverride& tune = overrides_[i];
                if (tune.type != type) continue;
                if (!described) described = hl::Fields::Describe(*component, fields);
                const hl::FieldRef* field = fields.Find(tune.field);
                if (field == nullptr || field->readOnly || field->address == nullptr) continue;
                if (std::string why = OutOfRange(tune, *field); !why.empty()) {
                    // Left as it is: a value past its field's range (an integer past the int's
                    // wraps round) is no tuning, and may break what the field feeds.
                    if (!refused_[i]) refusals_.push_back(std::move(why));
                    refused_[i] = true;
                    continue;
                }
                switch (field->type) {
                    case hl::FieldType::Float: *static_cast<float*>(field->address) = static_cast<float>(tune.value); break;
                    case hl::FieldType::Int: *static_cast<int*>(field->address) = static_cast<int>(std::lround(tune.value)); break;
                    case hl::FieldType::Bool: *static_cast<bool*>(field->address) = tune.value != 0.0; break;
                    default: continue;  // vectors, rotations and colours take more than one number
                }
                taken_[i] = true;
            }
        }
    }
}

std::vector<std::string> TuningOverrides::TakeRefusals() {
    std::vector<std::string> out;
    out.swap(refusals_);
    return out;
}

std::vector<std::string> TuningOverrides::Untaken() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < overrides_.size(); ++i) {
        if (!taken_[i] && !refused_[i]) out.push_back(overrides_[i].text);
    }
    return out;
}

void TuningOverrides::OnEndOfFrame() {
    if (!pending_) return;
    pending_ = false;
    Apply(hl::Engine::Current());
}

}  // namespace app
