/*
 * Checks the form fields of a request before a script uses them. `email` and both number readers
 * go through `text`, so its limits hold for them too, and what fails a check ends in the same 400
 * refusal that names the field.
 */
#include "server/accounts/web_call.h"

#include <algorithm>
#include <charconv>

namespace kelvard {
namespace {

WebRefusal malformed(const std::string& name) { return {400, "The field '" + name + "' is missing or not valid."}; }

bool isControl(unsigned char letter) { return letter < 0x20 || letter == 0x7f; }

/// One at sign, a dot inside the part after it, and nothing that would end an address in a mail's header.
bool isEmail(const std::string& text) {
  const size_t at = text.find('@');
  if (at == 0 || at == std::string::npos || at != text.rfind('@')) return false;
  const size_t dot = text.find('.', at + 2);
  // With no dot, `npos` is larger than any size and fails here, as does a dot found at the very
  // end.
  return dot < text.size() - 1 && text.find_first_of(" <>") == std::string::npos;
}

template <class Number>
int64_t parse(const WebCall& call, const std::string& name) {
  const std::string& text = call.text(name);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Text left over, as in "12abc", is refused. The range test is written as a negation so that a
  // "nan" read as double fails too, and it must precede the cast.
  if (error != std::errc() || end != text.data() + text.size() || !(number >= 0 && number <= INT32_MAX)) {
    throw malformed(name);
  }
  return static_cast<int64_t>(number);
}

}  // namespace

const std::string& WebCall::text(const std::string& name) const {
  // The fields are a multimap, so a name that was sent twice is refused rather than one value
  // being picked.
  if (fields.count(name) != 1) throw malformed(name);
  const std::string& value = fields.find(name)->second;
  if (value.empty() || value.size() > kMaxFieldBytes || std::ranges::any_of(value, isControl)) throw malformed(name);
  return value;
}

const std::string& WebCall::email(const std::string& name) const {
  if (!isEmail(text(name))) throw malformed(name);
  return text(name);
}

int64_t WebCall::counter(const std::string& name) const { return parse<int64_t>(*this, name); }
// "12.9" gives 12.
int64_t WebCall::amount(const std::string& name) const { return parse<double>(*this, name); }

}  // namespace kelvard
