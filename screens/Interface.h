#pragma once
// The long-lived interface object: the canvas, the screen manager and the four screens, each
// screen laid out from its file in content/screens/.
#include <string>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Result.h"
#include "platform/core/Scene.h"
#include "platform/ui/Layout.h"

namespace Tarquel {

/// The screens' layout files, read once at start (content/screens/).
struct InterfaceLayouts {
  platform::ui::LayoutSource loading, home, environment, ingame, character, fade;
};
/// Reads the six layouts from `contentDir`/screens/; an error names the file.
platform::Result<InterfaceLayouts> ReadInterfaceLayouts(const std::string& contentDir);

/// Builds the interface object at the root of `scene`. The first copy to wake keeps it for the run
/// and a later copy destroys itself (see ViewManager). An error names the layout file, the element
/// and the field; nothing is left in the scene then.
platform::Status BuildInterface(platform::Scene& scene, const platform::ComponentRegistry& registry,
                                const InterfaceLayouts& layouts);

}  // namespace Tarquel
