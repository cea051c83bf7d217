/*
 * Draws each character that has a mesh and material into a render target of its own and gives the
 * interface the texture's id under the character's name. Render repeats RenderNext until the list
 * ends or a picture fails, and both advance the same cursor, so either can carry on where the
 * other stopped. Release rewinds that cursor.
 */
#include "app/CharacterPictures.h"

#include "gameplay/CharacterController.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/UiSystem.h"

namespace app {

void CharacterPictures::Name(platform::ui::UiSystem& ui,
                             const std::vector<platform::Ref<Tarquel::CharacterController>>& characters) {
  for (const auto& c : characters)
    if (c && !ui.HasPicture(c->CharacterName())) ui.AddPicture(c->CharacterName(), 0);
}

platform::Status CharacterPictures::Render(platform::SceneRenderer& renderer, platform::ui::UiSystem& ui,
                                           const std::vector<platform::Ref<Tarquel::CharacterController>>& characters) {
  platform::Status status;
  while (status && RenderNext(renderer, ui, characters, status)) {
  }
  return status;
}

bool CharacterPictures::RenderNext(platform::SceneRenderer& renderer, platform::ui::UiSystem& ui,
                                   const std::vector<platform::Ref<Tarquel::CharacterController>>& characters,
                                   platform::Status& status) {
  while (next_ < characters.size()) {
    // The cursor moves before the checks, so a skipped or failed character is not tried again
    // until Release.
    const Tarquel::CharacterController* c = characters[next_++].get();
    if (c == nullptr) continue;
    const platform::MeshFilter* filter = c->GetMeshFilter(0);
    const platform::MaterialPtr material = c->Material();
    if (filter == nullptr || !filter->sharedMesh() || !material) continue;
    auto target = platform::RenderTarget::Create({kSize, kSize}, 4, true);
    if (!target) {
      // A failure also returns true, so callers must read status to tell it from a drawn picture.
      status = platform::Error{"picture of '" + c->CharacterName() + "': " + target.error().message};
      return true;
    }
    platform::PictureDef def;
    def.yawDegrees = 25;  // a three-quarter view shows the shape's depth
    if (platform::Status s = renderer.RenderPicture(*filter->sharedMesh(), *material, **target, def); !s) {
      status = platform::Error{"picture of '" + c->CharacterName() + "': " + s.error().message};
      return true;
    }
    (*target)->KeepTextureOnly();
    ui.AddPicture(c->CharacterName(), (*target)->texture()->id());
    names_.push_back(c->CharacterName());
    targets_.push_back(std::move(*target));
    return true;
  }
  return false;
}

void CharacterPictures::Release(platform::ui::UiSystem& ui) {
  // Names go back to 0 before the targets are freed, so none is left pointing at a deleted
  // texture.
  for (const std::string& name : names_) ui.AddPicture(name, 0);
  names_.clear();
  targets_.clear();
  next_ = 0;
}

}  // namespace app
