#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvard {

/// A line did not hold, or makes no sense. The message says what was found in its place.
class PlayFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Word {
  std::string text;
  bool quoted = false;  // as a whole: "Play", but not name="My room"
};

/// The words of one line, taken from the front. Running out of them is a `PlayFailure`.
class Words {
 public:
  explicit Words(std::string_view line);

  bool empty() const { return next_ == words_.size(); }
  const Word& word();
  const std::string& text() { return word().text; }
  double number();
  /// Takes the next word only if it is this one.
  bool skip(std::string_view keyword);
  /// All that is left, joined by single blanks.
  std::string rest();
  void expectEnd() const;

 private:
  std::vector<Word> words_;
  size_t next_ = 0;
};

std::optional<double> parseNumber(std::string_view text);

}  // namespace kelvard
