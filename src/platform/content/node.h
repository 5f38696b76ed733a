#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvard {

/// A fault in a content or asset file. The message starts with the file and, where it has lines, the line.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A value of a YAML file that remembers where it was written. Whatever does not fit throws a `ContentError`.
class Node {
 public:
  enum class Kind { Nothing, Scalar, List, Map };

  static Node parseFile(const std::filesystem::path& file);
  static Node parse(const std::string& text, const std::string& fileName);
  /// A node of our own making, blamed on the place of `origin`.
  static Node make(Kind kind, const Node& origin, std::string text = {});

  Kind kind() const { return kind_; }
  /// Left empty, or written as a bare `none`.
  bool isNothing() const { return kind_ == Kind::Nothing; }
  bool isScalar() const { return kind_ == Kind::Scalar; }
  bool isList() const { return kind_ == Kind::List; }
  bool isMap() const { return kind_ == Kind::Map; }

  const std::string& text() const;
  double number() const;
  int wholeNumber() const;
  bool boolean() const;
  /// Nothing counts as an empty list or map.
  std::span<const Node> list() const;
  /// The values of a map, in file order; each knows its `key`.
  std::span<const Node> entries() const;
  const std::string& key() const { return key_; }
  const Node* find(std::string_view key) const;
  const Node& at(std::string_view key) const;
  void allowOnlyKeys(std::initializer_list<std::string_view> known) const;

  Node* find(std::string_view key);
  /// Replaces the entry, or adds it at the end.
  Node& set(std::string key, Node value);
  void erase(std::string_view key);
  std::vector<Node>& items() { return items_; }

  /// "file:line".
  std::string place() const;
  [[noreturn]] void fail(std::string_view cause) const;
  /// "unknown <what> '<name>'", with the most similar of `known` as a suggestion.
  [[noreturn]] void failUnknown(std::string_view what, std::string_view name, std::span<const std::string> known) const;

 private:
  friend class NodeReader;

  Kind kind_ = Kind::Nothing;
  int line_ = 0;
  std::shared_ptr<const std::string> file_;
  std::string key_;
  std::string text_;
  std::vector<Node> items_;
};

}  // namespace kelvard
