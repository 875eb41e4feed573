#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace hl::test {

// A component that writes every callback it receives, prefixed by its label, to a shared log.
class Recorder : public Component {
public:
    Recorder() = default;
    Recorder(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) {
        if (log_ != nullptr) log_->push_back(label_ + "." + what);
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string label_;
};

}  // namespace hl::test
