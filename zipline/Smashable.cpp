/*
 * Hides the meshes and emits the burst on the first permitted contact with the player; a refused
 * contact leaves `smashed` false, so a later one can still burst.
 */
#include "zipline/Smashable.h"

#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "zipline/ZipLine_miniGame.h"

void Smashable::OnTriggerEnter(hl::Collider& other) {
    Touched(other.GetGameObject());
}

void Smashable::Touched(const hl::GameObject& other) {
    if (smashed || !other.CompareTag("Player")) return;
    if (onlyWhileBoosting) {
        const ZipLine_miniGame* game = controller;
        if (game == nullptr || !game->Isboost) return;
    }
    smashed = true;
    if (hl::GameObject* shown = visual) shown->SetActive(false);
    if (hl::ParticleSystem* burst = pieces) burst->Emit(kPieces);
}
