/*
 * Loads the tables one after another under a temporary asset root, turning the errors logged
 * during loading into report lines. The loaded tables then supply text keys, which are looked up
 * in the text table together with the keys the code uses. Both stages write to the same stream and
 * add to one problem count, which becomes the return value. The asset root is global state, so it
 * is set before the first load and reset at the end.
 */
#include "TableCheck.h"

#include <fmt/format.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "game/data/AchievementDataTable.h"
#include "game/data/CharDataTable.h"
#include "game/data/ItemDataTable.h"
#include "game/data/ShopDataTable.h"
#include "game/data/SkillDataTable.h"
#include "game/data/StageDataTable.h"
#include "game/data/TextDataTable.h"
#include "game/data/TextKeys.h"
#include "game/foundation/Names.h"

namespace tablecrypt {
namespace {

// Holds references only, so it must not outlive the Run call that creates it.
struct Context {
    const TableCheck::Options& options;
    std::ostream& out;
    int problems = 0;
};

// Loads one table the way the registry does and reports it. Null when the file is missing.
template <class Table>
std::unique_ptr<Table> LoadTable(Context& ctx, std::string_view resource) {
    // A missing table is always noted, but counts as a problem only without allowMissing.
    if (!engine::Assets::Exists(resource)) {
        ctx.out << fmt::format("{}: missing", resource) << (ctx.options.allowMissing ? " (allowed)\n" : "\n");
        if (!ctx.options.allowMissing) ++ctx.problems;
        return nullptr;
    }
    std::vector<std::string> errors;
    std::unique_ptr<Table> table;
    {
        // The capture has to exist before the table is constructed, because loading happens in the
        // constructor, and its texts are read before the scope ends it.
        engine::LogCapture capture;
        table = std::make_unique<Table>();
        errors = capture.Texts(engine::LogLevel::Error);
    }
    ctx.out << fmt::format("{}: {} records", resource, table->GetTotal());
    if (!errors.empty())
        ctx.out << fmt::format(", {} {}", errors.size(), errors.size() == 1 ? "problem" : "problems");
    ctx.out << "\n";
    for (const std::string& error : errors) {
        // Indent every line of a multi-line message so the report stays readable.
        std::string indented = "  ";
        // A message "a\nb" comes out as "  a" and "  b" on two lines.
        for (char c : error) indented += c == '\n' ? std::string("\n  ") : std::string(1, c);
        ctx.out << indented << "\n";
    }
    // One logged error is one problem, however many lines it has. The table is still returned, so
    // the keys in its remaining records are checked too.
    ctx.problems += static_cast<int>(errors.size());
    return table;
}

// Collects distinct keys over several calls, so one instance must serve the whole run for
// duplicates to be recognised.
struct KeyCheck {
    Context& ctx;
    const game::TextDataTable& text;
    std::set<std::string> checked;
    std::set<std::string> reported;

    void Need(const std::string& key, const std::string& where) {
        // An empty key means the record names no text, so it is neither counted nor reported.
        if (key.empty()) return;
        checked.insert(key);
        // The order matters: a key enters reported only after its lookup has failed, so an empty
        // set means nothing is missing. A key missing in three places is reported and counted
        // once, with the first place.
        if (text.GetData(key) || !reported.insert(key).second) return;
        ctx.out << fmt::format("Data/TextData: no row for text key \"{}\" ({})\n", key, where);
        ++ctx.problems;
    }

    template <class Table, class... Members>
    void Columns(const Table* table, Members... members) {
        // A table that was not loaded has no keys to offer; LoadTable has already noted it.
        if (!table) return;
        for (const auto* record : table->DataList()) {
            auto one = [&](auto member, const char* column) {
                Need(record->*member,
                     fmt::format("{} Index {}, {}", Table::kRecordName, record->Index, column));
            };
            (one(members.first, members.second), ...);
        }
    }
};

// Pairs a column with its printed name and accepts only std::string members, so a column of
// another type fails to compile.
template <class R>
std::pair<std::string R::*, const char*> Col(std::string R::*member, const char* name) {
    return {member, name};
}

}  // namespace

int TableCheck::Run(const std::filesystem::path& dataDir, const Options& options, std::ostream& out) {
    // Resource names already begin with "Data/", so the root is the folder above dataDir.
    engine::Assets::SetRoots({dataDir.parent_path()});
    Context ctx{options, out};

    // The registry's order.
    auto text = LoadTable<game::TextDataTable>(ctx, game::ResourcePaths::TextData);
    auto chars = LoadTable<game::CharDataTable>(ctx, game::ResourcePaths::CharData);
    auto stages = LoadTable<game::StageDataTable>(ctx, game::ResourcePaths::StageData);
    auto skills = LoadTable<game::SkillDataTable>(ctx, game::ResourcePaths::SkillData);
    auto items = LoadTable<game::ItemDataTable>(ctx, game::ResourcePaths::ItemData);
    auto shop = LoadTable<game::ShopDataTable>(ctx, game::ResourcePaths::ShopData);
    auto achievements = LoadTable<game::AchievementDataTable>(ctx, game::ResourcePaths::AchievementData);

    // Without the text table there is nothing to look keys up in, so the check is skipped with a
    // note.
    if (text) {
        using namespace game;
        KeyCheck keys{ctx, *text, {}, {}};
        keys.Columns(chars.get(), Col(&CharData::Name, "Name"));
        keys.Columns(stages.get(), Col(&StageData::Name, "Name"));
        keys.Columns(skills.get(), Col(&SkillData::Name, "Name"),
                     Col(&SkillData::Description, "Description"));
        keys.Columns(items.get(), Col(&ItemData::Name, "Name"), Col(&ItemData::Description, "Description"));
        keys.Columns(shop.get(), Col(&ShopData::Name, "Name"), Col(&ShopData::Description, "Description"));
        // The code's keys come last, so a key missing from both is reported with the table row
        // that names it.
        for (const std::string& key : TextKeys::CodeKeys()) keys.Need(key, "used by the code");
        if (keys.reported.empty())
            out << fmt::format("{}: a row for every text key named by the tables and the code ({} keys)\n",
                               ResourcePaths::TextData, keys.checked.size());
    } else {
        out << fmt::format("{}: not loaded, so the text keys are not checked\n",
                           game::ResourcePaths::TextData);
    }

    engine::Assets::ResetRoots();
    return ctx.problems;
}

}  // namespace tablecrypt
