#pragma once
// How a surface is shaded: a shader kind, a main colour and named colour parameters.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

enum class ShaderKind {
  Lit,         ///< sun, shadows and soft ambient light
  Unlit,       ///< flat colour (markers, the aim preview)
  Background,  ///< vertical gradient from "_BottomColor" to "_TopColor" behind everything
};

class Material;
/// Materials are assets shared by reference; a renderer that needs its own copies it.
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  explicit Material(ShaderKind kind = ShaderKind::Lit, std::string name = "") : kind_(kind), name_(std::move(name)) {}
  static MaterialPtr Create(ShaderKind kind, const Color& color = Color(), std::string name = "");

  ShaderKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// The main colour, the parameter "_Color" (RGBA in 0..1, authored in display space).
  const Color& color() const { return color_; }
  void SetColor(const Color& color) {
    color_ = color;
    ++version_;
  }

  /// A named colour parameter ("_Color" is the main colour); white when it was never set.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& color);
  bool HasColor(std::string_view name) const;

  /// Blended over what is behind, drawn after every opaque surface.
  bool transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  /// Surfaces in this material cast shadows (when their renderer does too).
  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool cast) { castShadows_ = cast; }

  /// Grows on every change, so that cached state can tell when to refresh.
  uint32_t version() const { return version_; }

 private:
  ShaderKind kind_;
  std::string name_;
  Color color_;  // kept apart from the map: the renderer reads it for every draw
  std::map<std::string, Color, std::less<>> colors_;
  bool transparent_ = false;
  bool castShadows_ = true;
  uint32_t version_ = 1;
};

}  // namespace platform
