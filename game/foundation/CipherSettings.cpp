/*
 * Keeps the two cipher passwords in one process-wide state behind a mutex and fills it from a JSON
 * file, then from the environment. The getters go through Loaded, which reads the default file on
 * first use; Load reads a given file at once, and both end in LoadLocked. Problems are collected
 * into one text rather than stopping at the first, so a single log line can name everything wrong
 * with the file.
 */
#include "game/foundation/CipherSettings.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/Assets.h"

namespace game {
namespace {

// The mutex guards the loading and replacing of the other three members. loaded means that a load
// was tried or the passwords were set, not that they are present.
struct State {
    std::mutex mutex;
    bool loaded = false;
    std::string table;
    std::string prefs;
};

State& Settings() {
    static State state;
    return state;
}

// "line L, column C" of a byte offset, so a parse error names its place without quoting the text
// (which would be a password).
std::string PlaceOf(const std::string& text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void AddError(std::string& errors, const std::string& message) {
    if (!errors.empty()) errors += "; ";
    errors += message;
}

// Returns an empty string after noting the error, so the caller goes on to the next member and
// both can be reported together.
std::string ReadMember(const nlohmann::json& doc, const char* name, const std::string& file,
                       std::string& errors) {
    const auto it = doc.find(name);
    if (it == doc.end()) {
        AddError(errors, file + ": member \"" + name + "\" is missing");
    } else if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        AddError(errors, file + ": member \"" + name + "\" must be a non-empty string");
    } else {
        return it->get<std::string>();
    }
    return {};
}

void ApplyEnvironment(const char* variable, std::string& password) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') password = value;
}

// The caller must hold state.mutex; the function does not lock it, and std::mutex cannot be locked
// twice by one thread.
bool LoadLocked(State& state, const std::filesystem::path& file, std::string* error) {
    // Set before anything can fail, so a broken file is read and logged once instead of at every
    // later password read.
    state.loaded = true;
    state.table.clear();
    state.prefs.clear();
    const std::string name = file.string();
    std::string errors;

    std::error_code ec;
    std::ifstream in;
    // The error_code form reports a failed check as false instead of throwing; a directory or a
    // missing file then leaves the stream closed and ends in the error below.
    if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    std::ostringstream buffer;
    if (in.is_open()) buffer << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        AddError(errors, name + ": cannot read the cipher settings file");
    } else {
        const std::string text = buffer.str();
        try {
            const auto doc = nlohmann::json::parse(text);
            if (!doc.is_object()) {
                AddError(errors, name + ": the cipher settings must be a JSON object");
            } else {
                state.table = ReadMember(doc, "tablePassword", name, errors);
                state.prefs = ReadMember(doc, "prefsPassword", name, errors);
            }
        } catch (const nlohmann::json::parse_error& e) {
            // The library counts the byte from 1 and PlaceOf from 0, hence the subtraction; a byte
            // of 0 stays 0 so that the unsigned value does not wrap.
            AddError(errors, name + ": not valid JSON at " + PlaceOf(text, e.byte > 0 ? e.byte - 1 : 0));
        } catch (const nlohmann::json::exception&) {
            // The message would quote the offending token, which may be part of a password.
            AddError(errors, name + ": not valid JSON (a number too large to read)");
        }
    }

    // Runs even when the file failed, so the variables can supply both passwords while the result
    // is still false, because that reports on the file alone.
    ApplyEnvironment("DESKRAID_TABLE_PASSWORD", state.table);
    ApplyEnvironment("DESKRAID_PREFS_PASSWORD", state.prefs);

    if (errors.empty()) return true;
    engine::Log::Error("{}", errors);
    if (error != nullptr) *error = errors;
    return false;
}

State& Loaded() {
    State& state = Settings();
    std::lock_guard lock(state.mutex);
    if (!state.loaded) LoadLocked(state, CipherSettings::DefaultFile(), nullptr);
    return state;
}

}  // namespace

const std::string& CipherSettings::TablePassword() {
    return Loaded().table;
}

const std::string& CipherSettings::PrefsPassword() {
    return Loaded().prefs;
}

bool CipherSettings::Load(const std::filesystem::path& file, std::string* error) {
    State& state = Settings();
    std::lock_guard lock(state.mutex);
    return LoadLocked(state, file, error);
}

std::filesystem::path CipherSettings::DefaultFile() {
    // Wherever the content is, installed or in the source tree.
    if (auto located = engine::Assets::Locate("Settings/cipher.json")) return *located;
    return std::filesystem::path(DESKRAID_SOURCE_ASSETS) / "Settings" / "cipher.json";
}

void CipherSettings::SetForTesting(std::string tablePassword, std::string prefsPassword) {
    State& state = Settings();
    std::lock_guard lock(state.mutex);
    // Marks the state as filled, or the next getter would load the default file over these values.
    state.loaded = true;
    state.table = std::move(tablePassword);
    state.prefs = std::move(prefsPassword);
}

void CipherSettings::ResetForTesting() {
    State& state = Settings();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
    state.table.clear();
    state.prefs.clear();
}

}  // namespace game
