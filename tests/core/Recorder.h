/*
 * Appends entries such as "a.Awake" to a journal owned by the test, which must outlive the
 * Recorder. Optional hooks let a test act from inside Awake, Start and Update.
 */
#pragma once
// A component that writes each lifecycle call into a shared journal, so tests can read the order.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace coretest {

using Journal = std::vector<std::string>;

class Recorder : public platform::ComponentT<Recorder> {
 public:
  Recorder() = default;
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  std::function<void(Recorder&)> onAwake, onStart, onUpdate;

  void Awake() override {
    // Noted before the hook runs, so whatever the hook sets off, such as an OnDestroy, follows
    // this entry in the journal.
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const std::string& what) {
    // Without a journal nothing is written, so a Recorder can also serve just to carry a hook or
    // own a task.
    if (journal_) journal_->push_back(label_ + "." + what);
  }

 private:
  Journal* journal_ = nullptr;
  std::string label_;
};

// Seconds per frame at 60 frames per second; the frame numbers expected by the timing tests rest
// on it.
inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace coretest
