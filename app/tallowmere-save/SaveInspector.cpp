/*
 * Carries out the commands of a small command line tool that prints, checks or creates save files.
 * RunSaveInspector checks the arguments and hands them on: new goes to WriteNew, which builds a
 * record and saves it, while dump and check share ReadSave and differ only in what they print. For
 * dump, SaveDataToJson walks the record and calls a small converter for each kind of part. Nothing
 * is kept between calls: results travel as return values, and text goes to the two streams passed
 * in.
 */
#include "app/tallowmere-save/SaveInspector.h"

#include "save/FileIo.h"
#include "save/SaveDataCodec.h"
#include "save/SaveDataFunctions.h"
#include "save/SaveDataRepair.h"
#include "save/nrbf/Format.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>

namespace game {
namespace {

// Floats print as the shortest text that reads back as the same float.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

constexpr std::string_view kUsage = R"(usage: tallowmere-save COMMAND FILE [OPTIONS]

Looks into a Tallowmere save file with the game's own reader.

commands:
  dump FILE    print the save record as JSON, every member in file order
  check FILE   exit 0 if FILE is a valid save file; otherwise print the first problem
               with its byte offset and exit 1
  new FILE     write the save file of a new install (the record as the game makes it
               when there is no file), replacing FILE
  --help       print this text

options of new (the game takes these from its tuning data and skin table):
  --start-gold N      gold of a new install (default 10)
  --skins N           skins in the skin table (default 2)
  --first-skins C,W   first character skin and first weapon skin (default 0,1)
  --stat-rows N       rows of the player stats table (default 10)
)";

// T is deduced from both arguments, so the converter must take exactly the type the optional
// holds, by const reference: Text for a string, BuffJson for a BuffData.
template <class T> Json Nullable(const std::optional<T>& value, Json (*convert)(const T&)) {
    return value ? convert(*value) : Json(nullptr);
}

Json Text(const std::string& text) { return text; }

// Starting from Json::array() makes an empty list print as [], distinct from an absent one, which
// Ints prints as null; a default Json would print null for both.
template <class T> Json ListJson(const List<T>& list, Json (*convert)(const T&)) {
    Json array = Json::array();
    for (const T& item : list) array.push_back(convert(item));
    return array;
}

Json IntJson(const int& value) { return value; }
Json Ints(const std::optional<List<int>>& list) {
    return list ? ListJson<int>(*list, IntJson) : Json(nullptr);
}

// Absence has two levels: a missing list is null as a whole, while a missing item becomes null in
// its place, so the items after it keep their index.
template <class T> Json Records(const std::optional<List<std::optional<T>>>& list, Json (*convert)(const T&)) {
    if (!list) return nullptr;
    Json array = Json::array();
    for (const std::optional<T>& item : *list) array.push_back(Nullable(item, convert));
    return array;
}

Json ConstructionJson(const ConstructionSaveData& c) {
    Json j = Json::object();
    j["id"] = Nullable(c.id, Text);
    j["progressCounts"] = Ints(c.progressCounts);
    j["upgradeLevel"] = c.upgradeLevel;
    return j;
}

Json LootMinerJson(const LootMinerSaveData& m) {
    Json j = Json::object();
    j["id"] = Nullable(m.id, Text);
    j["upgradeLevel"] = m.upgradeLevel;
    j["farmCount"] = m.farmCount;
    return j;
}

Json BuildingJson(const BuildingSaveData& b) {
    Json j = Json::object();
    j["id"] = Nullable(b.id, Text);
    j["upgradeLevel"] = b.upgradeLevel;
    return j;
}

Json BuffJson(const BuffData& b) {
    Json j = Json::object();
    j["value"] = b.value;
    j["timeLeft"] = b.timeLeft;
    return j;
}

Json PetJson(const PetSaveData& p) {
    Json j = Json::object();
    j["id"] = Nullable(p.id, Text);
    // An empty name means the state has none; the number is printed then, so an unexpected value
    // such as 9 still shows in the dump.
    const std::string_view name = PetSaveStateName(p.state);
    j["state"] = name.empty() ? Json(std::int32_t(p.state)) : Json(std::string(name));
    return j;
}

Json SettingsJson(const Settings& s) {
    Json j = Json::object();
    j["sfxOn"] = s.sfxOn;
    j["musicOn"] = s.musicOn;
    j["vibration"] = s.vibration;
    j["graphicsQuality"] = s.graphicsQuality;
    return j;
}

// The whole text must be a number that fits an int: "12x" stops at the x and fails, and so do
// empty text and a leading space or plus sign. A failed call may already have written value (12 in
// that example), so callers must go by the result.
bool ParseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Reads the file with the game's limits and reader; on failure prints the problem and returns nothing.
std::optional<SaveData> ReadSave(std::string_view file, std::ostream& err) {
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = FileIo::ReadBounded(file, nrbf::kMaxStreamBytes, error);
    if (!bytes) {
        err << error << "\n";
        return std::nullopt;
    }
    // No repair follows the decoding, so dump and check work on the record as the file holds it.
    nrbf::Result<SaveData> decoded = DecodeSaveData(*bytes);
    if (!decoded) {
        err << file << ": " << decoded.GetError().ToString() << "\n";
        return std::nullopt;
    }
    return std::move(decoded.Value());
}

// Options are read as pairs of name and value, in order, so a repeated option keeps its last
// value. All of them are checked before the record is built, so a wrong command line returns 2
// without touching the file.
int WriteNew(std::string_view file, std::span<const std::string_view> options, std::ostream& out, std::ostream& err) {
    // The same defaults as the usage text names; change both together.
    SaveRepairInputs inputs {10, 2, {0, 1}, 10};
    for (std::size_t i = 0; i < options.size(); i += 2) {
        // Catches a name at the very end: with --skins alone, i + 1 is 1 and so is the size. It
        // has to come first, since reading options[i + 1] would run past the span.
        if (i + 1 >= options.size()) {
            err << "option " << options[i] << " needs a value\n" << kUsage;
            return 2;
        }
        const std::string_view name = options[i];
        const std::string_view value = options[i + 1];
        bool ok = false;
        if (name == "--start-gold") {
            ok = ParseInt(value, inputs.startGoldCount);
        } else if (name == "--skins") {
            ok = ParseInt(value, inputs.skinCount) && inputs.skinCount >= 0;
        } else if (name == "--stat-rows") {
            ok = ParseInt(value, inputs.statsTableRowCount) && inputs.statsTableRowCount >= 1;
        } else if (name == "--first-skins") {
            const std::size_t comma = value.find(',');
            // Splits at the first comma: for "2,4" the comma is at 1, leaving "2" and "4". "2"
            // alone fails the npos test, and "1,2,3" fails because ParseInt refuses the rest,
            // "2,3".
            ok = comma != std::string_view::npos && ParseInt(value.substr(0, comma), inputs.firstSkinByCategory[0]) &&
                 ParseInt(value.substr(comma + 1), inputs.firstSkinByCategory[1]);
        } else {
            err << "unknown option " << name << "\n" << kUsage;
            return 2;
        }
        if (!ok) {
            err << "bad value for " << name << ": " << value << "\n";
            return 2;
        }
    }
    SaveData data;
    RepairSaveData(data, inputs);
    const std::filesystem::path path(file);
    std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent path; "." stands for the working directory, where such
    // a file belongs.
    if (folder.empty()) folder = ".";
    if (!SaveDataFunctions::Save(data, folder, path)) return 1;   // the save logged why
    out << "wrote the save file of a new install to " << file << "\n";
    return 0;
}

}  // namespace

// Json keeps its keys in the order they are added, so the order of these lines is the order of the
// output. A new member of the record goes in at its place in the file, since the tests compare the
// keys with the schema's member list.
std::string SaveDataToJson(const SaveData& d) {
    Json j = Json::object();
    j["m_levelIndex"] = d.m_levelIndex;
    j["m_numCompletedLevels"] = d.m_numCompletedLevels;
    j["m_settings"] = SettingsJson(d.m_settings);
    j["m_hasSeenPrivacyPolicy"] = d.m_hasSeenPrivacyPolicy;
    j["m_hasConsentAnalytics"] = d.m_hasConsentAnalytics;
    j["m_hasConsentAdvertising"] = d.m_hasConsentAdvertising;
    j["m_lootTypeCounts"] = Ints(d.m_lootTypeCounts);
    j["m_lootTypeStack"] = Ints(d.m_lootTypeStack);
    j["m_constructions"] = Records(d.m_constructions, ConstructionJson);
    j["m_lootMiners"] = Records(d.m_lootMiners, LootMinerJson);
    j["m_buildings"] = Records(d.m_buildings, BuildingJson);
    j["m_timeLastSave"] = d.m_timeLastSave;
    j["m_totalPlayTime"] = d.m_totalPlayTime;
    j["m_hasSeenReviewPrompt"] = d.m_hasSeenReviewPrompt;
    j["m_buffs"] = Records(d.m_buffs, BuffJson);
    j["m_unlockSkinIndices"] = Ints(d.m_unlockSkinIndices);
    j["m_equippedSkins"] = Ints(d.m_equippedSkins);
    j["m_rvWatchCounts"] = Ints(d.m_rvWatchCounts);
    j["m_playerLevel"] = d.m_playerLevel;
    j["m_statLevels"] = Ints(d.m_statLevels);
    j["m_lastPeacefulLevelIndex"] = d.m_lastPeacefulLevelIndex;
    j["m_dungeonLevelIndex"] = d.m_dungeonLevelIndex;
    j["m_dungeonLevelCount"] = d.m_dungeonLevelCount;
    j["m_pets"] = Records(d.m_pets, PetJson);
    j["m_playerExp"] = d.m_playerExp;
    j["m_gameplayStartCount"] = d.m_gameplayStartCount;
    j["m_lootTypesVisible"] = Ints(d.m_lootTypesVisible);
    if (d.m_skinPopupsSeen) {
        Json seen = Json::array();
        for (const std::optional<std::string>& name : *d.m_skinPopupsSeen) seen.push_back(Nullable(name, Text));
        j["m_skinPopupsSeen"] = seen;
    } else {
        j["m_skinPopupsSeen"] = nullptr;
    }
    return j.dump(2);
}

int RunSaveInspector(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string_view command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return 0;
    }
    if (command != "dump" && command != "check" && command != "new") {
        err << "unknown command " << command << "\n" << kUsage;
        return 2;
    }
    if (args.size() < 2) {
        err << command << " needs a FILE\n" << kUsage;
        return 2;
    }
    const std::string_view file = args[1];
    // new leaves before the argument count check because its options follow the file; without
    // options subspan(2) is empty and the defaults stand.
    if (command == "new") return WriteNew(file, args.subspan(2), out, err);
    if (args.size() > 2) {
        err << command << " takes one FILE\n" << kUsage;
        return 2;
    }
    std::optional<SaveData> data = ReadSave(file, err);
    // ReadSave has already printed the problem, so only the status is left to give.
    if (!data) return 1;
    if (command == "dump") {
        out << SaveDataToJson(*data) << "\n";
    } else {
        out << file << ": a valid save file\n";
    }
    return 0;
}

}  // namespace game
