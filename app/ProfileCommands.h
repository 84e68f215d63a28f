#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// "desk-raid profile ...": look at, export, import and reset the saved profile in the preferences file
// of a data directory (--data-dir DIR, else the usual one). `args` are the words after "profile".
//
//   show           the decrypted record as pretty JSON
//   export FILE    the stored (encrypted) text, exactly as stored
//   import FILE    stores FILE's text once it decrypts to a valid record the game can play
//   reset          removes the profile, so the next start is a first start
//   restore [KEY]  brings back a kept profile (KEY, else the newest kept one that reads as valid)
//
// show and export open the store read-only and take no lock; export writes regular files only and
// refuses what OutputTargetProblem refuses (the game's own files, folders, devices, links to them),
// writing beside the target and renaming. import, reset and restore take the data folder's lock, so
// they refuse while a game runs there, naming it. import, reset and restore keep the profile they
// replace under the profile backup key ("UserData.damaged",
// or a dated variant when that is taken). Exit status: 0 done, 1 an error (the message says what is
// wrong, nothing was changed), 2 a usage error (one line, then the usage).
int RunProfileCommand(const std::vector<std::string>& args);
int RunProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string ProfileUsage();

}  // namespace app
