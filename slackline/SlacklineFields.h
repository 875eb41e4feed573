#pragma once

namespace slackline {
// Registers the tuning fields of the slackline components for the developer overlay.
void RegisterFields();
}  // namespace slackline
