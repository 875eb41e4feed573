#pragma once

namespace camera {
// Registers the tuning fields of the camera components for the developer overlay.
void RegisterFields();
}  // namespace camera
