#pragma once
// The question back asks on the home screen: leave the game, or stay.
//
// Element names, for scripts: `quitView`, `quitBtn`, `stayBtn`.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Tarquel {

class QuitViewController : public platform::ComponentT<QuitViewController> {
 public:
  platform::Ref<platform::GameObject> quitView;

  void Show();
  /// Closes the question (also what back does while it shows).
  void StayBtn();
  /// Ends the game: the application leaves its loop and saves the store on the way out.
  void QuitBtn();
  /// The question belongs to the home screen: it goes when another scene starts.
  void Update() override;
};

}  // namespace Tarquel
