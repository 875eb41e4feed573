#include "shell/ui/UIUpdate.h"

#include <cstdio>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "shell/flow/GameController.h"
#include "shell/flow/GameData.h"

void UIUpdate::OnEnable() {
    // Every counter resets the score, whatever its own type: a score panel always counts up from 0.
    oldScore = 0;
    Show(TextType == textEnum::Score ? oldScore : oldCoins);
    d = Delay;
}

void UIUpdate::Update() {
    const bool score = TextType == textEnum::Score;
    int& shown = score ? oldScore : oldCoins;
    const int stored = score ? GameData::Score() : GameData::Coins();
    if (shown == stored) return;
    if (d > 0.0f) {
        d -= hl::Time::DeltaTime();
        return;
    }
    if (t > 1.0f) return;
    const GameController* controller = GameController::instance;
    if (controller == nullptr) {
        static bool reported = false;
        if (!reported) hl::Debug::LogWarning("UIUpdate: no game controller to give the counting curves; the number stays");
        reported = true;
        return;
    }
    t += hl::Time::DeltaTime();
    const float fraction = hl::Mathf::Clamp01(controller->CurveForScore.Evaluate(t));
    // Truncated toward zero, as an integer conversion does.
    Show(static_cast<int>(hl::Mathf::Lerp(static_cast<float>(shown), static_cast<float>(stored), fraction)));
    if (score) SetScale(controller->PopBehavior.Evaluate(t));
    if (t >= 1.0f) {
        t = 0.0f;
        shown = stored;
        Show(stored);
        d = Delay;
        if (score) SetScale(1.0f);
    }
}

void UIUpdate::Show(int value) {
    hl::Text* text = Text;
    if (text == nullptr) return;
    // NOTE: a short number fits the string's inline buffer, so a count allocates nothing.
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", value);
    text->text.assign(digits, static_cast<std::size_t>(length > 0 ? length : 0));
}

void UIUpdate::SetScale(float scale) {
    if (hl::Text* text = Text) text->GetTransform().SetLocalScale(hl::Vec3(scale));
}
