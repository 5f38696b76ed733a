#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvard::baking {

/// A fault in a recipe. The message reads "file:line: cause".
class RecipeError : public std::runtime_error {
 public:
  RecipeError(std::string_view file, int line, std::string_view cause);
};

/// One scalar, list or map of a recipe as it was written, with the place it came from.
struct Entry {
  enum class Kind { kScalar, kList, kMap };

  Kind kind = Kind::kScalar;
  std::string text;
  std::optional<double> literal;  ///< Set where the text is a plain number, which spares parsing it again.
  std::vector<std::string> keys;  ///< Of a map, in step with `items`.
  std::vector<Entry> items;
  std::shared_ptr<const std::string> file;
  int line = 0;
  /// Tells random draws apart. It ignores line numbers, so that an edit elsewhere in the file reshuffles nothing.
  uint64_t salt = 0;
};

Entry parseDocument(const std::string& yaml, const std::string& file);

}  // namespace kelvard::baking
