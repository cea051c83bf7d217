#pragma once
// The long-lived interface object: the canvas, the screen manager and the four screens, each
// screen laid out from its file in content/screens/.
#include <string>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Result.h"
#include "platform/core/Scene.h"

namespace Tarquel {

/// Builds the interface object at the root of `scene`. Every scene builds one; the first to
/// wake keeps it for the run and later copies destroy themselves (see ViewManager). An error
/// names the layout file, the element and the field; nothing is left in the scene then.
/// The layouts are read from `contentDir`/screens/.
platform::Status BuildInterface(platform::Scene& scene, const platform::ComponentRegistry& registry,
                                const std::string& contentDir);

}  // namespace Tarquel
