#pragma once
// The screens' component types by name, so that layouts can carry them.
#include "platform/core/ComponentRegistry.h"

namespace Tarquel {

/// Registers every screen controller and the interface toolkit's own described components.
void RegisterScreenComponents(platform::ComponentRegistry& registry);

}  // namespace Tarquel
