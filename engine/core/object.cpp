/*
 * Gives each object an instance id and an anchor shared with its handles; clearing the anchor's
 * target makes those handles read as none, even when they outlive the object.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string n)
    : name(std::move(n)), anchor_(std::make_shared<detail::Anchor>()), instanceId_(nextInstanceId++) {
  anchor_->target = this;
}

// Passes on the name alone, so handles to the source keep pointing at the source.
Object::Object(const Object& other) : Object(other.name) {}

Object& Object::operator=(const Object& other) {
  name = other.name;
  return *this;
}

Object::~Object() { ReleaseIdentity(); }

void Object::ReleaseIdentity() {
  if (anchor_) anchor_->target = nullptr;
}

void Object::OnDestroyRequested(bool) { ReleaseIdentity(); }

void Object::Destroy(Object* obj) {
  if (obj) obj->OnDestroyRequested(false);
}

void Object::DestroyImmediate(Object* obj) {
  if (obj) obj->OnDestroyRequested(true);
}

}  // namespace engine
