#pragma once
// A process-wide event with subscribe and unsubscribe, raised synchronously. It always holds one
// do-nothing subscriber, so raising it never finds it empty.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace Tarquel {

template <class Arg>
class StaticEvent {
 public:
  using Handler = std::function<void(Arg)>;
  using Token = uint64_t;

  StaticEvent() { handlers_.push_back({0, [](Arg) {}}); }

  /// Returns the token that unsubscribes this handler.
  Token Subscribe(Handler handler) {
    handlers_.push_back({++next_, std::move(handler)});
    snapshot_.reserve(handlers_.size());  // raising copies the list: room made here, not then
    return next_;
  }
  void Unsubscribe(Token token) {
    if (token == 0) return;
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
  }
  /// Every subscriber runs before this returns, in the order they subscribed. A subscriber that
  /// unsubscribes another during the call does not stop it from being called this time.
  void Raise(Arg value) {
    snapshot_ = handlers_;
    for (auto& e : snapshot_) e.handler(value);
    snapshot_.clear();
  }
  size_t subscriberCount() const { return handlers_.size(); }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  std::vector<Entry> snapshot_;
  Token next_ = 0;
};

}  // namespace Tarquel
