/*
 * Writes changed preferences through one static engine system, whose end-of-frame and shutdown
 * hooks both call PlayerPrefs::FlushIfDirty.
 */
#include "platform/services/PreferenceFlush.h"

#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"

namespace hl {

namespace {
class PreferenceFlushSystem final : public EngineSystem {
public:
    void OnFrameDone() override { PlayerPrefs::FlushIfDirty(); }
    void OnShutdown() override { PlayerPrefs::FlushIfDirty(); }
};

PreferenceFlushSystem gSystem;
}  // namespace

void PreferenceFlush::Install(Engine& engine) { engine.AddSystem(&gSystem); }

}  // namespace hl
