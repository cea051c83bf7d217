/*
 * Shows and hides the quit question and passes a confirmed quit to the runtime; Update polls the
 * active scene and hides the question outside "Home".
 */
#include "screens/QuitViewController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "screens/ViewManager.h"

namespace Tarquel {

void QuitViewController::Show() {
  if (quitView) quitView->SetActive(true);
}

void QuitViewController::StayBtn() {
  // The sound is optional here: without a ViewManager the question still closes.
  if (ViewManager::Instance) ViewManager::Instance->PlayClickButtonSound();
  if (quitView) quitView->SetActive(false);
}

void QuitViewController::QuitBtn() {
  if (ViewManager::Instance) ViewManager::Instance->PlayClickButtonSound();
  runtime().RequestQuit();
}

void QuitViewController::Update() {
  if (quitView && quitView->activeSelf() && runtime().activeScene().name() != "Home") quitView->SetActive(false);
}

}  // namespace Tarquel
