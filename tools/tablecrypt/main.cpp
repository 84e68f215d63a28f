// tablecrypt: the data tables' cipher and checker.
//
//   tablecrypt encrypt --key table|prefs [--check] [IN [OUT]]   plain text -> Base64 cipher text
//   tablecrypt decrypt --key table|prefs [--check] [IN [OUT]]   and back
//   tablecrypt check [--allow-missing] [--plain] [DIR]
//   tablecrypt keys                                              the text keys the code passes itself
//
// IN and OUT default to stdin and stdout ("-" names them too). With --check nothing is written: the exit
// is 1, naming OUT, when OUT does not hold what would be written (a stale build or a hand edit). The
// passwords come from the game's cipher settings (Settings/cipher.json, or DESKRAID_TABLE_PASSWORD /
// DESKRAID_PREFS_PASSWORD).
// `check` reads DIR (default: the build tree's assets/Data) as the game reads it; with --plain, DIR holds
// the plain table sources, which are encrypted to a scratch folder first.
// Exit codes: 0 fine, 1 failure (a file that cannot be read or written, a text that does not decrypt,
// a table problem), 2 usage error.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "TableCheck.h"
#include "game/data/TextKeys.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/Names.h"
#include "game/foundation/TextCipher.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: tablecrypt encrypt|decrypt --key table|prefs [--check] [IN [OUT]] | check [--allow-missing] "
    "[--plain] [DIR] | keys";

// Returns the usage exit code, so a caller can print the message and leave in one statement:
// return Usage("...").
int Usage(const std::string& message) {
    std::cerr << "tablecrypt: " << message << " (" << kUsageText << ")\n";
    return kUsage;
}

// An argument that was left out reaches this as an empty string, so a missing name and "-" take
// the same branch in ReadInput and WriteOutput.
bool IsStdio(const std::string& name) {
    return name.empty() || name == "-";
}

// Yields the whole input as raw bytes, with no newline translation. Empty input is a valid result,
// an empty string; nullopt means a message has already been printed, so callers just return their
// failure.
std::optional<std::string> ReadInput(const std::string& name) {
    std::ostringstream buffer;
    if (IsStdio(name)) {
        buffer << std::cin.rdbuf();
        if (std::cin.bad()) {
            std::cerr << "tablecrypt: cannot read standard input\n";
            return std::nullopt;
        }
        // Calling str() on an rvalue stream lets C++20 hand over the buffer instead of copying it.
        return std::move(buffer).str();
    }
    std::error_code ec;
    std::ifstream in;
    // Opening a directory for reading can succeed on some platforms, so the type is tested first.
    // The error_code overload turns a missing path into false instead of an exception, and the
    // closed stream then leads to the message below.
    if (fs::is_regular_file(name, ec)) in.open(name, std::ios::binary);
    if (!in.is_open()) {
        std::cerr << "tablecrypt: " << name << ": cannot open for reading\n";
        return std::nullopt;
    }
    buffer << in.rdbuf();
    if (in.bad()) {
        std::cerr << "tablecrypt: " << name << ": read error\n";
        return std::nullopt;
    }
    return std::move(buffer).str();
}

// Through a temporary file and a rename, so a failed run never leaves half a table behind.
bool WriteOutput(const std::string& name, const std::string& data) {
    if (IsStdio(name)) {
        std::cout.write(data.data(), static_cast<std::streamsize>(data.size()));
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "tablecrypt: cannot write standard output\n";
            return false;
        }
        return true;
    }
    const fs::path target(name);
    std::error_code ec;
    // A bare file name has no parent to create. The error code is not looked at here: if the
    // folder could not be made, opening the temporary file fails and is reported there.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target because a rename cannot cross file systems. The
    // process id keeps parallel runs apart: for process 4711, out/A.txt is written as
    // out/A.txt.tmp4711.
    const fs::path temp = target.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Closing flushes the buffered bytes, so a full disk shows up in the test below; left to
        // the destructor, that error would be lost. A failed open or write also keeps the stream
        // in its failed state, so one test covers all three steps.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            std::cerr << "tablecrypt: " << name << ": cannot write\n";
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        std::cerr << "tablecrypt: " << name << ": cannot write (" << ec.message() << ")\n";
        return false;
    }
    return true;
}

int Cipher(bool encrypt, const std::vector<std::string>& args) {
    std::optional<std::string> key;
    std::vector<std::string> files;
    bool check = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--key") {
            if (i + 1 >= args.size()) return Usage("--key needs a value: table or prefs");
            key = args[++i];
        } else if (a.starts_with("--key=")) {
            key = a.substr(6);
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (!key) return Usage("missing --key table|prefs");
    if (*key != "table" && *key != "prefs") return Usage("--key must be table or prefs, not '" + *key + "'");
    if (files.size() > 2) return Usage("too many files");
    const std::string in = files.size() > 0 ? files[0] : "";
    const std::string out = files.size() > 1 ? files[1] : "";
    const std::string source = IsStdio(in) ? "standard input" : in;
    if (check && IsStdio(out)) return Usage("--check needs the OUT file to compare with");

    const std::string& password =
        *key == "table" ? game::CipherSettings::TablePassword() : game::CipherSettings::PrefsPassword();
    if (password.empty()) {
        std::cerr << "tablecrypt: no " << *key << " password in the cipher settings\n";
        return kFailure;
    }
    std::optional<std::string> text = ReadInput(in);
    if (!text) return kFailure;

    std::optional<std::string> result;
    if (encrypt) {
        result = game::TextCipher::Encrypt(*text, password);
        if (!result) {
            std::cerr << "tablecrypt: " << source << ": cannot encrypt (the text is not valid UTF-8)\n";
            return kFailure;
        }
    } else {
        // Base64 is strict; a trailing line break from an editor or a pipe is not part of it.
        std::string_view cipher = *text;
        while (!cipher.empty() && std::string_view(" \t\r\n").find(cipher.back()) != std::string_view::npos)
            cipher.remove_suffix(1);
        result = game::TextCipher::Decrypt(cipher, password);
        if (!result) {
            std::cerr << "tablecrypt: " << source << ": does not decrypt with the " << *key
                      << " password (not Base64, damaged or encrypted with another password)\n";
            return kFailure;
        }
    }
    if (check) {
        std::error_code ec;
        std::optional<std::string> old;
        if (fs::is_regular_file(out, ec)) old = ReadInput(out);
        if (old == result) return 0;
        std::cerr << "tablecrypt: " << out << " is stale: it " << (old ? "differs from" : "is missing, not")
                  << " what " << source << (encrypt ? " encrypts" : " decrypts") << " to\n";
        return kFailure;
    }
    return WriteOutput(out, *result) ? 0 : kFailure;
}

// Encrypts the plain sources of dir into a scratch "Data" folder; the folder, or nothing after a message.
std::optional<fs::path> EncryptPlainSources(const fs::path& dir, const fs::path& scratch) {
    // The folder must be called Data, the name that Check demands of a folder it reads directly.
    const fs::path data = scratch / "Data";
    std::error_code ec;
    fs::create_directories(data, ec);
    for (std::string_view resource :
         {game::ResourcePaths::TextData, game::ResourcePaths::CharData, game::ResourcePaths::StageData,
          game::ResourcePaths::SkillData, game::ResourcePaths::ItemData, game::ResourcePaths::ShopData,
          game::ResourcePaths::AchievementData}) {
        // Keeps the last part of the resource path and adds the extension: a path Data/X gives
        // X.txt, used for both the source and its encrypted copy.
        const std::string name = fs::path(resource).filename().string() + ".txt";
        // A missing source is skipped without a message; its table is then absent from the scratch
        // folder too, and TableCheck deals with it according to allowMissing.
        if (!fs::is_regular_file(dir / name, ec)) continue;
        std::optional<std::string> plain = ReadInput((dir / name).string());
        if (!plain) return std::nullopt;
        std::optional<std::string> cipher =
            game::TextCipher::Encrypt(*plain, game::CipherSettings::TablePassword());
        if (!cipher) {
            std::cerr << "tablecrypt: " << (dir / name).string() << ": cannot encrypt (not valid UTF-8)\n";
            return std::nullopt;
        }
        // An early return leaves the scratch folder partly filled; removing it is the caller's
        // job.
        if (!WriteOutput((data / name).string(), *cipher)) return std::nullopt;
    }
    return data;
}

int Check(const std::vector<std::string>& args) {
    tablecrypt::TableCheck::Options options;
    bool plain = false;
    std::vector<std::string> dirs;
    for (const std::string& a : args) {
        if (a == "--allow-missing")
            options.allowMissing = true;
        else if (a == "--plain")
            plain = true;
        else if (a.size() > 1 && a[0] == '-')
            return Usage("unknown option " + a);
        else
            dirs.push_back(a);
    }
    if (dirs.size() > 1) return Usage("check takes one folder");
    fs::path dir = dirs.empty() ? fs::path(DESKRAID_BUILD_ASSETS) / "Data" : fs::path(dirs[0]);
    dir = dir.lexically_normal();
    // A trailing slash survives normalization as an empty file name: "assets/Data/" becomes
    // "assets/Data" here, so the comparison with "Data" below works.
    if (!dir.has_filename()) dir = dir.parent_path();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Usage(dir.string() + " is not a folder");

    fs::path scratch;
    fs::path dataDir = dir;
    if (plain) {
        // Stays empty without --plain, which is how the cleanup after the check knows whether
        // there is a folder to delete.
        scratch = fs::temp_directory_path(ec) / ("tablecrypt-check-" + std::to_string(::getpid()));
        std::optional<fs::path> encrypted = EncryptPlainSources(dir, scratch);
        if (!encrypted) {
            fs::remove_all(scratch, ec);
            return kFailure;
        }
        dataDir = *encrypted;
    } else if (dir.filename() != "Data") {
        return Usage(dir.string() + " is not a folder named Data (the game reads its tables as Data/<Name>)");
    }

    const int problems = tablecrypt::TableCheck::Run(dataDir, options, std::cout);
    // Must come after Run, since dataDir lies inside the scratch folder.
    if (!scratch.empty()) fs::remove_all(scratch, ec);
    std::cout.flush();
    // The count is printed but not used as the exit code: a process status keeps only eight bits,
    // so 256 problems would read as 0. The message names the folder the user gave, not the scratch
    // copy.
    if (problems > 0) {
        std::cerr << "tablecrypt check: " << problems << (problems == 1 ? " problem" : " problems") << " in "
                  << dir.string() << "\n";
        return kFailure;
    }
    return 0;
}

int Keys(const std::vector<std::string>& args) {
    if (!args.empty()) return Usage("keys takes no arguments");
    for (const std::string& key : game::TextKeys::CodeKeys()) std::cout << key << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to run before the first stream input or output. It unties the C++ streams from C stdio,
    // so the two must not be mixed on the same stream.
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "encrypt") return Cipher(true, args);
    if (command == "decrypt") return Cipher(false, args);
    if (command == "check") return Check(args);
    if (command == "keys") return Keys(args);
    // Help that was asked for goes to standard output with code 0, while Usage prints the same
    // text to standard error with code 2.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsageText << "\n";
        return 0;
    }
    return Usage("unknown command '" + command + "'");
}
