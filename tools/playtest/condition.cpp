/*
 * Turns the words of a script line into a condition to be judged later. `readCondition` picks a
 * reader by the first word after an optional "not"; the reader takes its operands at once and
 * returns a closure that looks at the running game anew at each judgement. Readers that compare a
 * value share `comparison`, and differ only in how they look it up.
 */
#include "playtest/condition.h"

#include "platform/audio/mixer.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/inspection.h"
#include "playtest/client.h"
#include "playtest/fields.h"
#include "playtest/thing.h"

namespace kelvard {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// `look` gives nothing where there is not even a value to compare; then no comparison holds.
Condition comparison(Words& words, std::function<std::optional<Value>()> look) {
  // The caller takes its own operand while building `look`, before this body runs, so the next
  // words are the operation and then the expected value. Taking words in another order would
  // misread the line.
  const std::string operation = words.text();
  return [look = std::move(look), operation, expected = words.text()](const Client&) -> Verdict {
    const std::optional<Value> value = look();
    if (!value) return {false, "no such component"};
    return {compare(*value, operation, expected), spell(*value)};
  };
}

Condition sceneIs(Words& words) {
  return [name = words.rest()](const Client&) -> Verdict {
    return {scenes().current() == name, "scene " + scenes().current()};
  };
}

Condition textIsVisible(Words& words) {
  return [part = words.rest()](const Client&) -> Verdict {
    for (const VisibleText& text : visibleTexts()) {
      if (!text.scrolledAway && contains(text.text, part)) return {true, text.text};
    }
    return {false, "no such text"};
  };
}

Condition wasLogged(Words& words) {
  return [part = words.rest()](const Client& client) -> Verdict {
    // Goes from the oldest line, so one logged before the condition was read counts too.
    for (const std::string& line : client.log()) {
      if (contains(line, part)) return {true, line};
    }
    return {false, "no such line"};
  };
}

Condition soundWasPlayed(Words& words) {
  return [name = words.rest()](const Client&) -> Verdict {
    const bool played = mixer().takePlayed(name);
    return {played, played ? "it was played" : "it was not played"};
  };
}

Condition countIs(Words& words) {
  return comparison(words, [thing = Thing(words.word())] { return Value(thing.count()); });
}

Condition preferenceIs(Words& words) {
  return comparison(words, [key = words.text()] {
    const PreferenceStore::Entry* entry = preferences().find(key);
    // A missing key gives an empty `Value` rather than nothing, so the comparison still takes
    // place, unlike for a missing component.
    return entry ? std::visit([](const auto& stored) { return Value(stored); }, *entry) : Value();
  });
}

Condition fieldIs(Words& words) {
  return comparison(words, [spelled = words.text()]() -> std::optional<Value> {
    const auto [type, path] = splitAt(spelled, '.');
    // Looked up at each judgement, so the condition can be read before the component exists.
    const Ref<Component> component = representative(typeNamed(type));
    if (!component) return std::nullopt;
    return readPath(*component, path);
  });
}

const std::map<std::string, Condition (*)(Words&)> kReaders{
    {"scene", sceneIs}, {"text", textIsVisible}, {"log", wasLogged}, {"sound", soundWasPlayed},
    {"count", countIs}, {"pref", preferenceIs},  {"field", fieldIs}};

}  // namespace

Condition readCondition(Words& words) {
  const bool negated = words.skip("not");
  const std::string kind = words.text();
  // An unknown kind fails while the line is read, not when the condition is judged.
  if (!kReaders.contains(kind)) throw PlayFailure("there is no condition " + kind);
  const Condition condition = kReaders.at(kind)(words);
  words.expectEnd();
  return [condition, negated](const Client& client) {
    Verdict verdict = condition(client);
    // Flips the result only when negated, and leaves `found` as it was. A negated field condition
    // therefore also holds when there is no such component.
    verdict.holds = verdict.holds != negated;
    return verdict;
  };
}

}  // namespace kelvard
