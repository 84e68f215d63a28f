/*
 * Finds content files below an ordered list of root folders and turns them into cached prefabs,
 * plain text or a spawned scene. The root list and the prefab cache live in one shared State; the
 * roots are worked out when first asked for and kept until they are set or reset, which also
 * empties the cache. Load goes from the cache to Locate, ReadFile and Prefab::Parse, while
 * LoadText reads the disk on each call. The installed scene loader is Load followed by
 * SpawnSceneRoots.
 */
#include "engine/resources/Assets.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/PrefabSpawn.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
    // Unset means not worked out yet. A list that is set but empty stays empty and does not bring
    // the defaults back.
    std::optional<std::vector<fs::path>> roots;
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> cache;  // null: reported as missing or bad
};
State& S() {
    // Never destroyed: the game's end frees a large scene's tree faster than its destructors would.
    static State* s = new State;
    return *s;
}

std::vector<fs::path> DefaultRoots() {
    std::vector<fs::path> roots;
    if (const char* env = std::getenv("DESKRAID_ASSETS"); env && *env) {
        std::string_view list = env;
        while (!list.empty()) {
            size_t colon = list.find(':');
            std::string_view part = list.substr(0, colon);
            if (!part.empty()) roots.emplace_back(part);
            // Empty parts are skipped: "a::b" gives "a", then an empty part, then "b". A value of
            // colons alone gives no roots and falls through to the folders below.
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
        if (!roots.empty()) return roots;
    }
    // An installed game's content sits beside its executable's folder; it wins over the trees the
    // build was made in, which may still exist on the machine that installed it.
    if (char* base = SDL_GetBasePath()) {
        const fs::path exeDir = fs::path(base);
        // SDL hands over ownership of the string, and exeDir has already copied it.
        SDL_free(base);
        std::error_code ec;
        fs::path installed = (exeDir / DESKRAID_INSTALLED_ASSETS).lexically_normal();
        if (fs::is_directory(installed, ec)) return {installed};
    }
    return {fs::path(DESKRAID_BUILD_ASSETS), fs::path(DESKRAID_SOURCE_ASSETS)};
}

// Content names files below the roots only.
bool IsResourcePath(std::string_view path) {
    // A leading slash must be refused because joining an absolute path to a root with the /
    // operator would drop the root.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // Compares whole components, so "a/../b" is refused but "a..b" is an ordinary name.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

std::string RootList() {
    std::string out;
    for (auto& r : Assets::Roots()) out += (out.empty() ? "" : ", ") + r.string();
    return out.empty() ? "(no roots)" : out;
}

// Read straight into one string of the file's size: a scene is large enough that a stream's
// growing buffer and its copy show in the start-up.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Opening with ate leaves the position at the end, so tellg gives the size, or -1 on failure.
    // An empty file gives an empty string, not nullopt.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(text.data(), size);
    // A short read, as when the file shrinks after its size was taken, counts as a failure.
    if (in.bad() || in.gcount() != size) return std::nullopt;
    return text;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

void Assets::SetRoots(std::vector<fs::path> roots) {
    S().roots = std::move(roots);
    // Prefabs cached from the old roots would otherwise go on answering for the new ones.
    ClearCache();
}

void Assets::ResetRoots() {
    S().roots.reset();
    ClearCache();
}

const std::vector<fs::path>& Assets::Roots() {
    auto& s = S();
    if (!s.roots) s.roots = DefaultRoots();
    return *s.roots;
}

std::string Assets::MissingContent(const std::vector<std::string_view>& paths) {
    std::string missing;
    for (std::string_view p : paths)
        if (!Exists(p)) missing += (missing.empty() ? "" : ", ") + std::string(p);
    if (missing.empty()) return {};
    return fmt::format(
        "game content missing: {} (looked in {}; an installed game keeps it in "
        "<prefix>/{}, and DESKRAID_ASSETS names other folders)",
        missing, RootList(), DESKRAID_INSTALLED_ASSETS_DIR);
}

std::optional<fs::path> Assets::Locate(std::string_view file) {
    if (!IsResourcePath(file)) return std::nullopt;
    for (auto& root : Roots())
        if (fs::path p = root / file; IsFile(p)) return p;
    return std::nullopt;
}

const Prefab* Assets::Load(std::string_view path) {
    if (!IsResourcePath(path)) {
        Log::Error("Assets::Load: '{}' is not a path below the asset roots", path);
        return nullptr;
    }
    std::string key(path);
    if (key.ends_with(".json")) key.resize(key.size() - 5);
    auto& cache = S().cache;
    // A null entry is a hit too, so a failed prefab is neither searched for nor logged again until
    // the cache is cleared.
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();

    std::string file = key + ".json";
    std::unique_ptr<Prefab> prefab;
    if (auto located = Locate(file)) {
        if (auto text = ReadFile(*located))
            prefab = Prefab::Parse(*text, file, *located);
        else
            Log::Error("{}: cannot be read ({})", file, located->string());
    } else {
        Log::Error("Assets::Load: no prefab '{}' ({} is in none of {})", key, file, RootList());
    }
    // Taken before the move; the cache then owns the object, whose address stays the same as the
    // map grows.
    const Prefab* out = prefab.get();
    cache.emplace(std::move(key), std::move(prefab));
    return out;
}

std::optional<std::string> Assets::LoadText(std::string_view path) {
    if (!IsResourcePath(path)) {
        Log::Error("Assets::LoadText: '{}' is not a path below the asset roots", path);
        return std::nullopt;
    }
    std::string base(path);
    const std::string candidates[] = {base + ".txt", base + ".json", base};
    // Roots are the outer loop, so an earlier root's "X.json" wins over a later root's "X.txt".
    for (auto& root : Roots())
        for (auto& c : candidates)
            if (fs::path p = root / c; IsFile(p)) {
                // The first match decides: if it cannot be read, later candidates and roots are
                // not tried.
                if (auto text = ReadFile(p)) return text;
                Log::Error("{}: cannot be read ({})", c, p.string());
                return std::nullopt;
            }
    Log::Error("Assets::LoadText: no text '{0}' ({0}.txt, {0}.json or {0} in none of {1})", base, RootList());
    return std::nullopt;
}

// Only looks for files and reads none, so a malformed prefab still exists. The last test covers
// names given with their extension.
bool Assets::Exists(std::string_view path) {
    std::string base(path);
    return Locate(base + ".json") || Locate(base + ".txt") || Locate(base);
}

void Assets::ClearCache() {
    S().cache.clear();
}

void Assets::InstallSceneLoader() {
    SceneManager::SetSceneLoader([](Scene&, const std::string& name) {
        std::string path = "Scenes/" + name;
        // Unknown names are the scene manager's to report.
        if (!Locate(path + ".json")) return false;
        // Locate comes first because Load would log an unknown name and cache it as null.
        const Prefab* scene = Load(path);
        if (!scene) return false;
        SpawnSceneRoots(*scene);
        return true;
    });
}

}  // namespace engine
