/*
 * Grows the manifold pointer list once, at construction, before any contact exists.
 */
#include "engine/physics/ReservedDispatcher.h"

namespace engine {

ReservedDispatcher::ReservedDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  m_manifoldsPtr.reserve(kManifolds);
}

}  // namespace engine
