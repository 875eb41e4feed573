#pragma once

namespace zipline {
// Registers the tuning fields of the zipline components for the developer overlay.
void RegisterFields();
}  // namespace zipline
