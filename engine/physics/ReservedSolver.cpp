/*
 * Reserves the solver's body, contact and friction pools once, at construction.
 */
#include "engine/physics/ReservedSolver.h"

namespace engine {

ReservedSolver::ReservedSolver() {
  m_tmpSolverBodyPool.reserve(kBodies + 1);
  m_tmpSolverContactConstraintPool.reserve(kContacts);
  // Two friction rows per contact: 2 * 2048 = 4096.
  m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
  m_orderTmpConstraintPool.reserve(kContacts);
  m_orderFrictionConstraintPool.reserve(2 * kContacts);
}

}  // namespace engine
