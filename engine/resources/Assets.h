#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Prefab;

// Content by resource path, relative to the asset roots and without extension: "Prefab/NPC/Enemy" is
// the file Prefab/NPC/Enemy.json under the first root that has it. The roots, first match wins:
//   DESKRAID_ASSETS, a ':'-separated list of folders, when it is set;
//   else an installed game's folder, share/desk-raid/assets beside the executable's bin folder;
//   else the build tree's assets (generated content such as the encrypted tables), then the source tree's.
//
// Text resources are looked for as "<path>.txt", then "<path>.json", then "<path>" exactly, in each root
// in turn; the data tables live as "Data/<Name>.txt" and are read with LoadText("Data/<Name>").
//
// Prefabs are cached: Load returns the same object until ClearCache (or SetRoots), which invalidates
// every Prefab pointer handed out. A missing or malformed prefab is reported once and gives null.
class Assets {
public:
    static void SetRoots(std::vector<std::filesystem::path> roots);
    // Back to DESKRAID_ASSETS or the build and source trees.
    static void ResetRoots();
    static const std::vector<std::filesystem::path>& Roots();
    // Empty when every path exists; otherwise one line naming the missing ones and where they were
    // looked for, for a program that cannot start without them.
    static std::string MissingContent(const std::vector<std::string_view>& paths);

    // The first root's copy of a file given with its extension ("Sounds/Click.wav").
    static std::optional<std::filesystem::path> Locate(std::string_view file);

    static const Prefab* Load(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    // Whether Load or LoadText would find something at path.
    static bool Exists(std::string_view path);
    static void ClearCache();

    // LoadScene(name) builds the scene from "Scenes/<name>": the children of the file's root become
    // the scene's root objects.
    static void InstallSceneLoader();
};

}  // namespace engine
