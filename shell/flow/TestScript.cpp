#include "shell/flow/TestScript.h"

#include <cstdio>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace {
void LogSum(const char* label, float sum) {
    char text[64];
    // Seven significant digits, as a float prints in the logs the team compares against.
    std::snprintf(text, sizeof text, "%s%.7g", label, static_cast<double>(sum));
    hl::Debug::Log(text);
}
}  // namespace

void TestScript::Start() {
    timer = 0.0f;
    RealTime = 0.0f;
    StartCoroutine(Count());
}

void TestScript::Update() {
    if (RealTime > kSpan) return;
    const float before = RealTime;
    RealTime += hl::Time::DeltaTime();
    // NOTE: a sum that lands on exactly 50 is added to once more; only the first crossing logs.
    if (RealTime >= kSpan && before < kSpan) LogSum("Real Time: ", RealTime);
}

hl::Routine TestScript::Count() {
    while (timer <= kSpan) {
        timer += hl::Time::DeltaTime();
        co_await hl::NextFrame{};
    }
    LogSum("Timer: ", timer);
}
