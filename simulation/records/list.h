// List: the sequence type of the records, which remembers whether it was ever given storage.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kavro {

// A growable sequence that also knows whether it was ever given storage. A list that never held
// anything travels as JSON null, any other list (also one emptied later) as an array. Copies are
// deep and keep that state.
template <class T>
class List {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;
  // std::vector<bool> hands out proxies, so element access goes through the vector's own types.
  using reference = typename std::vector<T>::reference;
  using const_reference = typename std::vector<T>::const_reference;

  List() = default;
  List(std::initializer_list<T> items) : items_(items), given_(true) {}
  explicit List(std::vector<T> items) : items_(std::move(items)), given_(true) {}

  // A list that has storage but no elements: travels as [].
  static List empty_list() {
    List list;
    list.given_ = true;
    return list;
  }

  // True while the list has never been given an element or any storage.
  bool is_null() const { return !given_; }
  // Forgets the storage: the list travels as null again.
  void reset() {
    items_.clear();
    given_ = false;
  }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  reference operator[](std::size_t i) { return items_[i]; }
  const_reference operator[](std::size_t i) const { return items_[i]; }
  reference front() { return items_.front(); }
  const_reference front() const { return items_.front(); }
  reference back() { return items_.back(); }
  const_reference back() const { return items_.back(); }
  T* data() { return items_.data(); }
  const T* data() const { return items_.data(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  void push_back(const T& item) {
    given_ = true;
    items_.push_back(item);
  }
  void push_back(T&& item) {
    given_ = true;
    items_.push_back(std::move(item));
  }
  template <class... Args>
  reference emplace_back(Args&&... args) {
    given_ = true;
    return items_.emplace_back(std::forward<Args>(args)...);
  }
  void reserve(std::size_t n) {
    given_ = true;
    items_.reserve(n);
  }
  void resize(std::size_t n) {
    given_ = true;
    items_.resize(n);
  }
  template <class It>
  void assign(It first, It last) {
    given_ = true;
    items_.assign(first, last);
  }
  template <class It>
  iterator insert(const_iterator pos, It first, It last) {
    given_ = true;
    return items_.insert(pos, first, last);
  }
  iterator erase(const_iterator pos) { return items_.erase(pos); }
  iterator erase(const_iterator first, const_iterator last) { return items_.erase(first, last); }
  // Removes the elements but keeps the storage: the list travels as [].
  void clear() {
    given_ = true;
    items_.clear();
  }

  std::vector<T>& items() { return items_; }
  const std::vector<T>& items() const { return items_; }

  friend bool operator==(const List&, const List&) = default;

 private:
  std::vector<T> items_;
  bool given_ = false;
};

}  // namespace kavro
