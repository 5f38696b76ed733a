/*
 * Turns the list of saved games into one XML document and back, and reads and writes the file that
 * holds it. Each game becomes a "Save" element, whose attributes go through one shared field list
 * in both directions, so that names and order agree. The position and the zone flag are child
 * elements instead. The waves travel inside an attribute as JSON text, which has its own functions
 * here. Absent fields keep their defaults, but a document without the expected root gives no
 * container at all.
 */
#include "ai/saves/save_file.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>

#include "platform/scene/application.h"
#include "platform/scene/log.h"
#include "platform/storage/files.h"

namespace kelvard {
namespace {

// `document` puts these bytes before the XML declaration and `LoadFromText` strips them again, so
// a file reads the same with or without them.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// XML names cannot hold blanks: each is written as "_x0020_".
std::string xmlName(std::string_view name) {
  // "Game mode" becomes "Game_x0020_mode". `Writer` and `Reader` both come through here, so a
  // lookup uses the very name that was written.
  std::string written;
  for (const char c : name) written += c == ' ' ? std::string("_x0020_") : std::string(1, c);
  return written;
}

/// The shortest text that reads back to the same value of its own type, so a float prints as a float.
template <class Real>
std::string shortest(Real value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  return fmt::format("{}", value);
}

template <class T>
std::string joined(const std::vector<T>& values) {
  std::string text;
  for (const T& value : values) {
    if (!text.empty()) text += ' ';
    // `std::to_string` prints six decimals, so 0.1f would become "0.100000"; `shortest` gives
    // "0.1".
    if constexpr (std::is_floating_point_v<T>) {
      text += shortest(value);
    } else {
      text += std::to_string(value);
    }
  }
  return text;
}

template <class T>
std::vector<T> split(const char* text) {
  std::vector<T> values;
  std::istringstream in(text ? text : "");
  // Reading stops at the first piece that does not parse as a `T`: "3 7 x 9" gives 3 and 7.
  T value;
  while (in >> value) values.push_back(value);
  return values;
}

struct Writer {
  pugi::xml_node node;
  void text(std::string_view name, const std::string& value) {
    node.append_attribute(xmlName(name).c_str()) = value.c_str();
  }
  // An absent text writes no attribute and so comes back absent, whereas an empty text is written
  // and comes back present but empty.
  void text(std::string_view name, const std::optional<std::string>& value) {
    if (value) text(name, *value);
  }
  void number(std::string_view name, int value) { text(name, std::to_string(value)); }
  void number(std::string_view name, double value) { text(name, shortest(value)); }
  template <class T>
  void list(std::string_view name, const std::vector<T>& values) {
    text(name, joined(values));
  }
};

// Has the same method names as `Writer`, so that `attributes` compiles against either; a field
// type added to one needs its overload in the other.
struct Reader {
  pugi::xml_node node;
  pugi::xml_attribute at(std::string_view name) const { return node.attribute(xmlName(name).c_str()); }
  void text(std::string_view name, std::string& value) const {
    if (const auto found = at(name)) value = found.as_string();
  }
  void text(std::string_view name, std::optional<std::string>& value) const {
    if (const auto found = at(name)) value = found.as_string();
  }
  // The current value doubles as the fallback, so a missing attribute leaves the field as it was.
  void number(std::string_view name, int& value) const { value = at(name).as_int(value); }
  void number(std::string_view name, double& value) const { value = at(name).as_double(value); }
  template <class T>
  void list(std::string_view name, std::vector<T>& values) const {
    // Unlike the other fields, a missing list is not left alone: it reads as empty text and clears
    // the vector.
    values = split<T>(at(name).as_string());
  }
};

/// The attributes of a "Save" element, in the order that the format writes them; a `Writer` or a `Reader` goes
/// through them.
template <class Fields, class Data>
void attributes(Fields& f, Data& data) {
  // The names are the keys of files already written: after a rename the old attribute is no longer
  // found, and the field reads as its default.
  f.text("Level name", data.levelName);
  f.text("Game mode", data.spGameMode);
  f.text("Enemy type", data.enemyType);
  f.text("Save time", data.saveTime);
  f.number("Span time", data.spanTime);
  f.number("Max ai", data.maxAi);
  f.number("Kills", data.kills);
  f.list("Loadout", data.loadout);
  f.number("Nade count", data.nadeCount);
  f.number("Gun one bullets", data.gunOneBullets);
  f.number("Gun one clips", data.gunOneClips);
  f.number("Gun two bullets", data.gunTwoBullets);
  f.number("Gun two clips", data.gunTwoClips);
  f.list("Player pos", data.pos);
  f.number("Player health", data.playerHealth);
  f.number("Upgrade points", data.upgradePoints);
  f.number("Current wave", data.currentWave);
  f.text("Waves", data.waves);
  f.number("Number of collectible objects to spawn", data.numberOfCollectibleObjectsToSpawn);
  f.number("Remaining objects", data.remainingObjects);
  f.number("Match time in seconds", data.matchTimeInSeconds);
  f.number("Ai to kill", data.aiToKill);
  f.number("Kills remaining", data.killRemain);
  f.number("Current zone", data.currentZone);
  f.text("Missions", data.missions);
  f.text("Current Mission ID", data.currentMissionID);
  f.text("Next Mission ID", data.NextMissionID);
}

void write(pugi::xml_node save, const XmlSaveData& data) {
  Writer w{save};
  attributes(w, data);
  pugi::xml_node position = save.append_child("playerPos");
  position.append_child("x").text() = shortest(data.playerPos.x).c_str();
  position.append_child("y").text() = shortest(data.playerPos.y).c_str();
  position.append_child("z").text() = shortest(data.playerPos.z).c_str();
  save.append_child("goToNextArea").text() = data.goToNextArea ? "true" : "false";
}

XmlSaveData read(pugi::xml_node save) {
  XmlSaveData data;
  const Reader r{save};
  attributes(r, data);
  if (const pugi::xml_node position = save.child("playerPos")) {
    data.playerPos = {position.child("x").text().as_float(), position.child("y").text().as_float(),
                      position.child("z").text().as_float()};
  }
  data.goToNextArea = save.child("goToNextArea").text().as_bool();
  return data;
}

}  // namespace

std::string waveAiJson(const XmlWaveAi& kind) {
  // `ordered_json` keeps "prefab" before "numberToSpawn"; the plain `json` type sorts its keys and
  // would swap them.
  return nlohmann::ordered_json{{"prefab", kind.prefab}, {"numberToSpawn", kind.numberToSpawn}}.dump();
}

std::string XmlSaveWavesContainer::toJson() const {
  // Members keep the order of the records' fields.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // The entries of `Ai` are JSON texts themselves, so they go in as strings and their quotes are
  // escaped once more.
  for (const XmlSaveWaves& wave : xsw) list.push_back({{"msg", wave.msg}, {"Ai", wave.Ai}});
  return nlohmann::ordered_json{{"xsw", list}}.dump();
}

std::optional<XmlSaveWavesContainer> XmlSaveWavesContainer::fromJson(const std::string& text) {
  // With exceptions off, a broken or empty text parses to a discarded value, which is not an
  // object and so fails the next test.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("xsw") || !parsed["xsw"].is_array()) return std::nullopt;
  XmlSaveWavesContainer container;
  for (const nlohmann::json& wave : parsed["xsw"]) {
    if (!wave.is_object()) continue;
    XmlSaveWaves read{wave.value("msg", std::string()), {}};
    if (wave.contains("Ai") && wave["Ai"].is_array()) {
      for (const nlohmann::json& kind : wave["Ai"]) {
        if (kind.is_string()) read.Ai.push_back(kind.get<std::string>());
      }
    }
    container.xsw.push_back(std::move(read));
  }
  return container;
}

std::string SaveContainer::document() const {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("SaveCollections");
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  pugi::xml_node saves = root.append_child("Saves");
  for (const XmlSaveData& data : XmlSaveDatas) write(saves.append_child("Save"), data);
  std::ostringstream out;
  // The library's own declaration would not name the encoding, so it is turned off and written by
  // hand, after the byte order mark, which has to come first.
  doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::string(kByteOrderMark) + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + out.str();
}

bool SaveContainer::Save(const std::filesystem::path& path) const { return replaceFile(path, document()); }

std::optional<SaveContainer> SaveContainer::LoadFromText(const std::string& text) {
  pugi::xml_document doc;
  const std::string_view body = std::string_view(text).starts_with(kByteOrderMark)
                                    ? std::string_view(text).substr(kByteOrderMark.size())
                                    : std::string_view(text);
  if (!doc.load_buffer(body.data(), body.size())) return std::nullopt;
  const pugi::xml_node root = doc.child("SaveCollections");
  // Well-formed XML with another root counts as unreadable. The right root without "Saves" is an
  // empty list, since a null node has no children.
  if (!root) return std::nullopt;
  SaveContainer container;
  for (const pugi::xml_node save : root.child("Saves").children("Save")) container.XmlSaveDatas.push_back(read(save));
  return container;
}

std::optional<SaveContainer> SaveContainer::Load(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = readFile(path);
  if (!bytes) return std::nullopt;
  std::optional<SaveContainer> container = LoadFromText(*bytes);
  if (!container) {
    // The caller goes on with an empty list, and its next save writes a new file under this name.
    logWarning("The saved games in {} cannot be read; the file is set aside", path.string());
    setAside(path);
  }
  return container;
}

std::filesystem::path savesFile() { return application().devices().dataFolder / "Saves.data"; }

}  // namespace kelvard
