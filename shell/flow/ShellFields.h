#pragma once

namespace shell {
// Registers the tuning fields of the game shell's components for the developer overlay.
void RegisterFields();
}  // namespace shell
