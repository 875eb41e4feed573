#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace hl::test {

constexpr float kDt = 1.0f / 60.0f;

// Writes every pointer event it hears, with its label, to a shared log.
class PointerProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    struct Entry {
        std::string who;
        std::string what;
        PointerEventData data;
    };
    PointerProbe(std::vector<Entry>* log, std::string label) : log_(log), label_(std::move(label)) {}
    void OnPointerDown(const PointerEventData& e) override { log_->push_back({label_, "down", e}); }
    void OnPointerUp(const PointerEventData& e) override { log_->push_back({label_, "up", e}); }

private:
    std::vector<Entry>* log_;
    std::string label_;
};

// A running engine with the UI installed on a portrait screen, and small builders for UI trees.
class UiScene : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        UiSystem::Install(engine);
    }
    void TearDown() override {
        UiSystem::Uninstall(engine);
        Screen::SetSize(1080, 1920);
    }

    GameObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<Canvas>()->sortOrder = sortOrder;
        return g;
    }
    // A fixed-size box centred at `center` (canvas units from the parent's centre).
    GameObject* MakeBox(const std::string& name, GameObject* parent, Vec2 center, Vec2 size) {
        GameObject* g = GameObject::Create(name, &parent->GetTransform());
        g->AddComponent<UiRect>()->Place(Vec2(0.5f), center, size);
        return g;
    }
    GameObject* MakeProbe(const std::string& name, GameObject* parent, Vec2 center, Vec2 size) {
        GameObject* g = MakeBox(name, parent, center, size);
        g->AddComponent<PointerProbe>(&log, name);
        return g;
    }
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 center, Vec2 size, int* clicks) {
        GameObject* g = MakeBox(name, parent, center, size);
        g->AddComponent<Image>();
        Button* b = g->AddComponent<Button>();
        if (clicks != nullptr) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // A mouse press this frame and its release the next, as the runner's `click` does.
    void Tap(Vec2 p) {
        Input::FeedMousePosition(p);
        Input::FeedPointerDown(Input::kMouse, p);
        Input::FeedPointerUp(Input::kMouse);
        engine.Tick(kDt);
        engine.Tick(kDt);
    }
    std::vector<std::string> Heard() const {
        std::vector<std::string> out;
        for (const auto& e : log) out.push_back(e.who + "." + e.what);
        return out;
    }

    hl::test::TestEngine engine;
    std::vector<PointerProbe::Entry> log;
};

}  // namespace hl::test
