#pragma once
// The loaded forms of the process. The process lives while one is loaded.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/form.h"

namespace quorvels {

class Forms {
 public:
  // Creates a fresh window object (all fields zero), runs its load handler and returns it.
  template <typename F, typename... Args>
  std::shared_ptr<F> Load(Args&&... args) {
    auto form = std::make_shared<F>(std::forward<Args>(args)...);
    loaded_.push_back(form);
    form->RunLoad();
    return form;
  }

  std::size_t Count() const { return loaded_.size(); }
  const std::vector<std::shared_ptr<Form>>& Loaded() const { return loaded_; }

  // First loaded form of a type, or null.
  template <typename F>
  std::shared_ptr<F> Find() const {
    for (const auto& form : loaded_) {
      if (auto typed = std::dynamic_pointer_cast<F>(form)) return typed;
    }
    return nullptr;
  }

  // Called by Form::Unload.
  void Release(const Form& form) {
    std::erase_if(loaded_, [&](const auto& f) { return f.get() == &form; });
  }

 private:
  std::vector<std::shared_ptr<Form>> loaded_;
};

}  // namespace quorvels
