/*
 * Rebuilds the set of hurdles on a line. Setup finds the line, clears the previous set through
 * Destroy, then for each fraction draws a template, instantiates it under this object and hands it
 * its run, line and place. SpawnedList links one set-up to the next: it is what Destroy goes by
 * when the hurdles are replaced.
 */
#include "zipline/SpawnHurrdles.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "rope/DynamicRope.h"
#include "zipline/HungHurdle.h"
#include "zipline/ZipLine_miniGame.h"

void SpawnHurrdles::Start() {
    Setup();
}

void SpawnHurrdles::Setup() {
    LinkedRope = GetGameObject().GetComponentInParent<DynamicRope>(true);
    // Clearing comes before the checks, so a set-up that stops early leaves no hurdles from the
    // previous one.
    Destroy();

    ZipLine_miniGame* game = controller;
    DynamicRope* rope = LinkedRope;
    if (Position.empty()) return;
    if (game == nullptr || rope == nullptr) {
        hl::Debug::LogError("SpawnHurrdles on '" + GetGameObject().name + "': " +
                            (game == nullptr ? "no zipline controller handed in" : "no line above it") +
                            "; no hurdles hung");
        return;
    }

    // The new hurdles start inactive, and become active with the spawner once all are placed.
    hl::GameObject& self = GetGameObject();
    // Every early return lies above this line and the loop only skips entries, so the spawner is
    // always switched on again at the end, even if no hurdle could be made.
    self.SetActive(false);
    for (const float p : Position) {
        const int index = game->GetRandom();
        if (index < 0 || index >= static_cast<int>(game->HurrdlesModels.size())) {
            hl::Debug::LogError("SpawnHurrdles on '" + self.name + "': no hurdle template at index " +
                                std::to_string(index));
            continue;
        }
        const hl::Prefab& model = game->HurrdlesModels[static_cast<std::size_t>(index)];
        hl::GameObject* hurdle = model.Instantiate(rope->GetPositionAtCurve(false, p), hl::Quaternion::Identity(),
                                                   &self.GetTransform());
        if (hurdle == nullptr) continue;
        // Listed before the HungHurdle check, so that a template without that component is still
        // cleared by the next set-up.
        SpawnedList.emplace_back(hurdle);
        hl::Trace::Event("spawn").Str("obj", model.Name()).Str("on", rope->GetGameObject().name).Num("at", p);
        HungHurdle* hung = hurdle->GetComponent<HungHurdle>();
        if (hung == nullptr) {
            hl::Debug::LogError("SpawnHurrdles on '" + self.name + "': the template '" + model.Name() +
                                "' carries no HungHurdle; it hangs still");
            continue;
        }
        hung->HandRun(game);
        hung->LinkedRope = rope;
        hung->at = p;
        // The hurdle's own Start calls Setup again, with a new random draw, so the facing chosen
        // here can still change then.
        hung->Setup();
    }
    self.SetActive(true);
}

void SpawnHurrdles::Destroy() {
    for (const hl::Ref<hl::GameObject>& hurdle : SpawnedList) {
        // The hl:: is needed: inside this class a plain Destroy would name the member function,
        // which takes no argument.
        if (hl::GameObject* object = hurdle) hl::Destroy(object);
    }
    SpawnedList.clear();
}

const hl::Operation* SpawnHurrdles::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&SpawnHurrdles::Setup>("Setup"),
        hl::Op<&SpawnHurrdles::Destroy>("Destroy"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
