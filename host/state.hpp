#pragma once
// Application state: one value per type, registered during set-up and only read
// afterwards, so lookups need no lock of their own.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace morv {

class StateRegistry {
 public:
  // Keeps the first value of a type; a second one is dropped and false returned.
  template <class T>
  bool manage(std::shared_ptr<T> value) {
    return values_.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(value))).second;
  }

  template <class T>
  bool manage(T value) {
    return manage(std::make_shared<T>(std::move(value)));
  }

  template <class T>
  T* find() const {
    auto it = values_.find(std::type_index(typeid(T)));
    return it == values_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace morv
