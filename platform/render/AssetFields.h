/*
 * Turns a JSON value into a shared pointer while fields load: null clears the field, a string is
 * looked up by name, and anything else is an error. Both loaders take the same steps, so a change
 * to one usually belongs in the other.
 */
#pragma once
// Authored fields that name a shared mesh or material of the runtime's AssetLibrary.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/render/AssetLibrary.h"

namespace platform {

template <>
struct FieldTraits<MeshPtr> {
  static Status Load(MeshPtr& out, const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    if (!v.is_string()) return ctx.Fail("expected the name of a mesh");
    const AssetLibrary* assets = ctx.runtime ? ctx.runtime->Get<AssetLibrary>() : nullptr;
    // A missing runtime or library ends in the same error as an unknown name, with `out` already
    // null.
    out = assets ? assets->FindMesh(v.get<std::string>()) : nullptr;
    if (!out) return ctx.Fail("no mesh named '" + v.get<std::string>() + "'");
    return {};
  }
};

template <>
struct FieldTraits<MaterialPtr> {
  static Status Load(MaterialPtr& out, const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    // A wrong type fails before `out` is touched, so the earlier material stays.
    if (!v.is_string()) return ctx.Fail("expected the name of a material");
    const AssetLibrary* assets = ctx.runtime ? ctx.runtime->Get<AssetLibrary>() : nullptr;
    out = assets ? assets->FindMaterial(v.get<std::string>()) : nullptr;
    if (!out) return ctx.Fail("no material named '" + v.get<std::string>() + "'");
    return {};
  }
};

}  // namespace platform
