#pragma once
#include <filesystem>
#include <ostream>

namespace tablecrypt {

// Reads every table of a data folder ("<root>/Data") through the game's own table classes and reports,
// per table, its records and every row the game would drop, then every text key that the tables or the
// code name and that has no row in the text table. Returns the number of problems found.
class TableCheck {
public:
    struct Options {
        // A table file that is not there is only noted (while the table set is being written).
        bool allowMissing = false;
    };

    static int Run(const std::filesystem::path& dataDir, const Options& options, std::ostream& out);
};

}  // namespace tablecrypt
