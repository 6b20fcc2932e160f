/*
 * Ties the shared lifeline to construction and cuts it on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : _lifeline(std::make_shared<Object*>(this)) {}

Object::~Object() {
    CutLifeline();
}

}  // namespace engine
