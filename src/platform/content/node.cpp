/*
 * Reads YAML into a tree of nodes that remember their file and line, and checks each value when it
 * is asked for. `NodeReader` copies the yaml-cpp tree recursively, and all nodes of one file share
 * its name. The typed getters test the kind first and the text second; a mismatch goes through
 * `fail`, which puts the node's place before the cause.
 */
#include "platform/content/node.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <numeric>

#include "platform/storage/files.h"

namespace kelvard {
namespace {

// Counts the inserted, removed or replaced letters between the two, ignoring case. One row is
// enough: `row[j]` is the distance from the letters of `a` read so far to the first j of `b`, and
// `diagonal` keeps the value that was just overwritten. "colr" and "color" are 1 apart.
size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (const char letter : a) {
    size_t diagonal = row[0]++;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t replaced = diagonal + (std::tolower(letter) != std::tolower(b[j - 1]));
      diagonal = row[j];
      row[j] = std::min({replaced, row[j] + 1, row[j - 1] + 1});
    }
  }
  return row.back();
}

template <class Number>
std::optional<Number> parseNumber(const std::string& text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be used up, so "12px" is no number and "3.0" no whole number. Empty and
  // out-of-range texts give nothing too.
  return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

}  // namespace

class NodeReader {
 public:
  explicit NodeReader(const std::string& fileName) : file_(std::make_shared<const std::string>(fileName)) {}

  Node read(const YAML::Node& yaml, int line) const {
    Node node;
    node.file_ = file_;
    node.line_ = line;
    // yaml-cpp tags plain scalars "?" but quoted ones "!", so a quoted "none" stays text. An empty
    // value matches no branch and stays `Nothing`.
    if (yaml.IsScalar() && !(yaml.Tag() == "?" && yaml.Scalar() == "none")) {
      node.kind_ = Node::Kind::Scalar;
      node.text_ = yaml.Scalar();
    } else if (yaml.IsSequence()) {
      node.kind_ = Node::Kind::List;
      // yaml-cpp counts lines from zero.
      for (const auto& item : yaml) node.items_.push_back(read(item, item.Mark().line + 1));
    } else if (yaml.IsMap()) {
      node.kind_ = Node::Kind::Map;
      for (const auto& entry : yaml) addEntry(node, entry.first, entry.second);
    }
    return node;
  }

 private:
  void addEntry(Node& map, const YAML::Node& key, const YAML::Node& value) const {
    // Takes the key's line, as the value may start further down.
    Node entry = read(value, key.Mark().line + 1);
    if (map.find(key.Scalar())) entry.fail(fmt::format("'{}' is written twice", key.Scalar()));
    map.set(key.Scalar(), std::move(entry));
  }

  std::shared_ptr<const std::string> file_;
};

Node Node::parseFile(const std::filesystem::path& file) {
  const auto text = readFile(file);
  if (!text) throw ContentError(file.string() + ": cannot be read");
  return parse(*text, file.string());
}

Node Node::parse(const std::string& text, const std::string& fileName) {
  try {
    return NodeReader(fileName).read(YAML::Load(text), 1);
  } catch (const YAML::Exception& fault) {
    // Only the parser's own faults are caught; a `ContentError` from the reader already has its
    // place and passes through.
    throw ContentError(fmt::format("{}:{}: {}", fileName, fault.mark.line + 1, fault.msg));
  }
}

Node Node::make(Kind kind, const Node& origin, std::string text) {
  Node node;
  node.kind_ = kind;
  node.file_ = origin.file_;
  node.line_ = origin.line_;
  node.text_ = std::move(text);
  return node;
}

const std::string& Node::text() const {
  if (!isScalar()) fail("expected a single value");
  return text_;
}

double Node::number() const {
  if (const auto parsed = parseNumber<double>(text())) return *parsed;
  fail(fmt::format("expected a number, not '{}'", text_));
}

int Node::wholeNumber() const {
  if (const auto parsed = parseNumber<int>(text())) return *parsed;
  fail(fmt::format("expected a whole number, not '{}'", text_));
}

bool Node::boolean() const {
  // `text()` comes first because it throws for anything but a scalar; after that `text_` can be
  // used directly.
  if (text() != "true" && text_ != "false") fail(fmt::format("expected true or false, not '{}'", text_));
  return text_ == "true";
}

std::span<const Node> Node::list() const {
  if (!isList() && !isNothing()) fail("expected a list");
  return items_;
}

std::span<const Node> Node::entries() const {
  if (!isMap() && !isNothing()) fail("expected names with values");
  return items_;
}

// Returns null for a missing key or for `Nothing`, but throws on a scalar or a list. The pointer
// leads into `items_`, so adding or erasing entries can invalidate it.
const Node* Node::find(std::string_view key) const {
  const auto all = entries();
  const auto found = std::ranges::find(all, key, &Node::key_);
  return found == all.end() ? nullptr : &*found;
}

Node* Node::find(std::string_view key) { return const_cast<Node*>(std::as_const(*this).find(key)); }

const Node& Node::at(std::string_view key) const {
  if (const Node* found = find(key)) return *found;
  fail(fmt::format("'{}' is missing", key));
}

void Node::allowOnlyKeys(std::initializer_list<std::string_view> known) const {
  for (const Node& entry : entries()) {
    if (std::ranges::find(known, entry.key_) != known.end()) continue;
    // Fails on the entry, not on the map, so the message shows the line of the unknown key.
    entry.failUnknown("key", entry.key_, std::vector<std::string>(known.begin(), known.end()));
  }
}

Node& Node::set(std::string key, Node value) {
  // Looks before it changes anything, so a scalar or a list throws and stays as it was, while
  // `Nothing` becomes a map.
  Node* old = find(key);
  kind_ = Kind::Map;
  value.key_ = std::move(key);
  return old ? *old = std::move(value) : items_.emplace_back(std::move(value));
}

void Node::erase(std::string_view key) {
  std::erase_if(items_, [key](const Node& entry) { return entry.key_ == key; });
}

std::string Node::place() const { return fmt::format("{}:{}", file_ ? *file_ : "?", line_); }

void Node::fail(std::string_view cause) const { throw ContentError(fmt::format("{}: {}", place(), cause)); }

void Node::failUnknown(std::string_view what, std::string_view name, std::span<const std::string> known) const {
  const auto distanceTo = [name](const std::string& candidate) { return editDistance(name, candidate); };
  const auto nearest = std::ranges::min_element(known, {}, distanceTo);
  // Tests for an empty `known` before reading `nearest`. A four-letter name allows a distance of
  // up to 4 / 2 + 1 = 3; anything further off gets no suggestion.
  const bool similar = nearest != known.end() && distanceTo(*nearest) <= name.size() / 2 + 1;
  fail(fmt::format("unknown {} '{}'{}", what, name, similar ? fmt::format("; did you mean '{}'?", *nearest) : ""));
}

}  // namespace kelvard
