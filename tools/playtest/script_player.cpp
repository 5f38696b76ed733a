/*
 * Runs a playtest script line by line against a playthrough and reports where it stopped.
 * playScript builds one player; playFile reads lines, playLine looks up the first word in
 * kCommands, and the command takes its own arguments from the same Words. An include command
 * re-enters playFile, so the stack of places mirrors the open files. Failures travel as exceptions
 * up to playScript, which leaves that stack as it was for reportFailure to print.
 */
#include "playtest/script_player.h"

#include <fstream>

#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/inspection.h"
#include "playtest/drive_command.h"
#include "playtest/fields.h"
#include "playtest/pictures.h"
#include "playtest/player_commands.h"

namespace kelvard {
namespace {

namespace fs = std::filesystem;

// Checked before a file is pushed, so 16 files may be open at once and the 17th fails. This stops
// a script that includes itself.
constexpr size_t kDeepestInclude = 16;

Key readKey(Words& words) {
  const std::string& name = words.text();
  if (const auto key = keyNamed(name)) return *key;
  throw PlayFailure("there is no key " + name);
}

// The spelling picks the stored type: 5 is set as an int, 5.0 as a float, and "5" in quotes or any
// word that is no number as a string.
void setPreference(const std::string& key, const Word& value) {
  const auto number = value.quoted ? std::nullopt : parseNumber(value.text);
  if (!number) return preferences().setString(key, value.text);
  if (value.text.find('.') == std::string::npos) return preferences().setInt(key, toInt(*number));
  preferences().setFloat(key, static_cast<float>(*number));
}

void setField(const std::string& spelled, const Word& value) {
  const auto [type, path] = splitAt(spelled, '.');
  const Ref<Component> component = representative(typeNamed(type));
  if (!component) throw PlayFailure(fmt::format("there is no live {}", type));
  // Words has stripped the quotes, so they are put back here to let writePath tell a quoted value
  // from a bare one.
  writePath(*component, path, value.quoted ? '"' + value.text + '"' : value.text);
}

class ScriptPlayer {
 public:
  ScriptPlayer(Playthrough& play, std::ostream& report)
      : play_(play), report_(report), photographer_(play.options().pictureFolder.value_or(fs::current_path())) {}

  void playFile(const fs::path& file) {
    std::ifstream stream(file);
    if (!stream) throw PlayFailure("cannot read " + file.string());
    if (places_.size() == kDeepestInclude) throw PlayFailure("scripts include each other without end");
    places_.push_back({file});
    // The line is read into the place itself so that a failure report can quote it. An include
    // pushes onto places_ and may move its elements, so back() is asked for anew each time rather
    // than kept as a reference.
    while (std::getline(stream, places_.back().text)) {
      ++places_.back().number;
      Words words(places_.back().text);
      // Blank lines and pure comments are skipped but still counted, which keeps the reported line
      // numbers right.
      if (!words.empty()) playLine(words);
    }
    // Reached only when every line held. An exception skips it, and the place stays for the
    // report.
    places_.pop_back();
  }

  // Prints the chain of includes from the outermost script to the failing line, then the message
  // and what each running client shows. When closing the clients fails, the chain is empty, since
  // all files have been popped by then.
  void reportFailure(const std::exception& failure) {
    for (const Place& place : places_)
      report_ << place.file.string() << ':' << place.number << ": " << place.text << '\n';
    report_ << "  " << failure.what() << '\n';
    for (Client& client : play_.clients()) {
      if (client.isRunning()) reportOn(client);
    }
    if (play_.options().pictureFolder) photographer_.shootEveryone(play_, "-failed", report_);
  }

 private:
  struct Place {
    fs::path file;
    int number = 0;
    std::string text;
  };
  using Command = void (*)(ScriptPlayer& self, Playthrough& play, Words& words);

  void playLine(Words& words) {
    const std::string name = words.text();
    if (!kCommands.contains(name)) throw PlayFailure("there is no command " + name);
    kCommands.at(name)(*this, play_, words);
    // A command takes only the words it needs; leftovers fail the line, though the command has run
    // by then.
    words.expectEnd();
  }

  static void setNetwork(ScriptPlayer&, Playthrough& play, Words& words) {
    // Braces evaluate their items from left to right, so the numbers are taken in the order
    // written: 200 100 5 becomes 0.2, 0.1 and 0.05.
    play.services().setConditions({words.number() / 1000, words.number() / 1000, words.number() / 100});
  }

  static void switchServer(ScriptPlayer&, Playthrough& play, Words& words) {
    if (words.skip("down")) return play.services().stop();
    if (words.skip("up")) return play.services().start();
    throw PlayFailure("the server goes up or down");
  }

  static void waitUntil(ScriptPlayer&, Playthrough& play, Words& words) {
    // Taken in a statement of its own because the order in which call arguments are evaluated is
    // not fixed, and both reads advance the same words.
    const double patience = words.number();
    play.waitUntil(patience, readCondition(words));
  }

  static void drag(ScriptPlayer&, Playthrough& play, Words& words) {
    const Thing thing(words.word());
    play.drag(thing, Vec2{words.number(), words.number()});
  }

  static void press(ScriptPlayer&, Playthrough& play, Words& words) {
    const Key key = readKey(words);
    play.post(KeyEvent{key, true});
    // The key going down may already have ended the client, so the release is sent only to one
    // that still runs.
    if (play.client().isRunning()) play.post(KeyEvent{key, false});
  }

  static void set(ScriptPlayer&, Playthrough& play, Words& words) {
    // Both setters share one signature, so the rest of the command is the same for either; any
    // other word leaves a null pointer and fails.
    const auto setter = words.skip("pref") ? setPreference : words.skip("field") ? setField : nullptr;
    if (!setter) throw PlayFailure("only a field or a pref can be set");
    const std::string name = words.text();
    play.inside([&] { setter(name, words.word()); });
  }

  void dump() {
    for (const auto& object : activeObjects()) {
      report_ << object->path();
      for (const auto& component : object->components()) report_ << " [" << component->type().name << ']';
      report_ << '\n';
    }
    listTexts();
  }

  void listTexts() {
    for (const VisibleText& text : visibleTexts()) report_ << "    \"" << text.text << "\"\n";
  }

  void reportOn(Client& client) {
    // scenes() and visibleTexts() take no client, so the client's game has to be entered before
    // they are asked.
    const Application::Scope scope(client.game());
    report_ << "  " << client.name() << " is in " << scenes().current() << " and sees:\n";
    listTexts();
  }

  static const std::map<std::string, Command> kCommands;

  Playthrough& play_;
  std::ostream& report_;
  Photographer photographer_;
  std::vector<Place> places_;  // the line being played, after the lines that included it
};

// The lambdas capture nothing, which lets them convert to plain Command pointers. What they need
// comes in as arguments, and being initializers of a static member they may use the player's
// private parts.
const std::map<std::string, ScriptPlayer::Command> ScriptPlayer::kCommands{
    {"client", [](auto&, auto& play, auto& words) { play.select(words.text()); }},
    {"quit", [](auto&, auto& play, auto&) { play.quit(); }},
    {"crash", [](auto&, auto& play, auto&) { play.crash(); }},
    {"relaunch", [](auto&, auto& play, auto&) { play.relaunch(); }},
    {"network", setNetwork},
    {"server", switchServer},
    {"include",
     [](auto& self, auto&, auto& words) { self.playFile(self.places_.back().file.parent_path() / words.text()); }},
    {"wait", [](auto&, auto& play, auto& words) { play.wait(words.number()); }},
    {"expect", [](auto&, auto& play, auto& words) { play.waitUntil(0, readCondition(words)); }},
    {"until", waitUntil},
    {"tap", [](auto&, auto& play, auto& words) { play.tap(Thing(words.word())); }},
    {"drag", drag},
    {"type", [](auto&, auto& play, auto& words) { play.post(TextEvent{words.rest()}); }},
    {"press", press},
    {"hold",
     [](auto&, auto& play, auto& words) {
       // The key stays down over the following lines until a release command names it.
       play.post(KeyEvent{readKey(words), true});
     }},
    {"release",
     [](auto&, auto& play, auto& words) {
       play.post(KeyEvent{readKey(words), false});
     }},
    {"set", set},
    {"allow", [](auto&, auto& play, auto& words) { play.allowError(words.rest()); }},
    {"dump", [](auto& self, auto& play, auto&) { play.inside([&] { self.dump(); }); }},
    {"shot", [](auto& self, auto& play, auto& words) { self.photographer_.shoot(play, words.text()); }},
    {"aim", [](auto&, auto& play, auto& words) { aim(play, Thing(words.word())); }},
    {"approach",
     [](auto&, auto& play, auto& words) {
       // The target is read before the number, in its own statement, to keep the order of the
       // script.
       const Thing thing(words.word());
       approach(play, thing, static_cast<float>(words.number()));
     }},
    {"fight",
     [](auto&, auto& play, auto& words) {
       const Thing thing(words.word());
       fight(play, thing, words.number());
     }},
    {"drive",
     [](auto&, auto& play, auto& words) {
       const double seconds = words.number();
       DriveStyle style;
       // Options may come in any order. In "drive 5 drift 0.8" the 5 is the seconds, drift sets a
       // flag and 0.8 becomes the pace; a word that is neither an option nor a number throws in
       // number().
       while (!words.empty()) {
         if (words.skip("drift"))
           style.drifting = true;
         else if (words.skip("keys"))
           style.onKeys = true;
         else if (words.skip("sloppy"))
           style.sloppy = true;
         else
           style.pace = words.number();
       }
       drive(play, seconds, style);
     }},
};

}  // namespace

// Anything derived from std::exception, whether from a line or from closing a client, ends up as a
// report and false.
bool playScript(const fs::path& script, Playthrough& play, std::ostream& report, bool closeClients) {
  ScriptPlayer player(play, report);
  try {
    player.playFile(script);
    if (!closeClients) return true;
    // Closing is a part of the run: an error logged then counts too.
    for (const Client& client : play.clients()) {
      // quit() takes no client, so each one is selected first.
      play.select(client.name());
      play.quit();
    }
    return true;
  } catch (const std::exception& failure) {
    player.reportFailure(failure);
    return false;
  }
}

}  // namespace kelvard
