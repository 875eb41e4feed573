/*
 * Gives each object its own id and empties its handles on destruction.
 */
#include "platform/core/Object.h"

namespace hl {

namespace {
std::uint64_t gNextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<detail::LifeBlock>()), id_(gNextInstanceId++) { life_->target = this; }

Object::~Object() { Invalidate(); }

}  // namespace hl
