/*
 * Reads and writes colours by parameter name, sending "_Color" to its own member and other names
 * to an ordered map; setting through either route raises the version.
 */
#include "platform/render/Material.h"

namespace platform {

MaterialPtr Material::Create(ShaderKind kind, const Color& color, std::string name) {
  auto m = std::make_shared<Material>(kind, std::move(name));
  m->SetColor(color);
  return m;
}

namespace {
constexpr std::string_view kMainColor = "_Color";
}

Color Material::GetColor(std::string_view name) const {
  if (name == kMainColor) return color_;
  const auto it = colors_.find(name);
  return it == colors_.end() ? Color() : it->second;
}

void Material::SetColor(std::string_view name, const Color& color) {
  // The one-argument overload raises the version itself, so returning here keeps it to one step
  // per call.
  if (name == kMainColor) return SetColor(color);
  const auto it = colors_.find(name);
  if (it == colors_.end())
    colors_.emplace(std::string(name), color);
  else
    it->second = color;
  ++version_;
}

bool Material::HasColor(std::string_view name) const {
  return name == kMainColor || colors_.find(name) != colors_.end();
}

}  // namespace platform
