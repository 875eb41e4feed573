/*
 * Resolves an operation name to a footstep handler by searching its own two entries first and
 * handing other names to the base class.
 */
#include "content/labs/FootstepCounter.h"

namespace content {

const hl::Operation* FootstepCounter::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&FootstepCounter::LeftFoot>("LeftFoot"),
                                             hl::Op<&FootstepCounter::RightFoot>("RightFoot")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}

}  // namespace content
