#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Why the last failing call of a store failed, as far as a player needs to know.
enum class PrefsFailure { None, DiskFull, ReadOnly, Damaged, Other };

// A persistent map of string keys to string values. Writes report failure by returning false; the
// store keeps what it held before a failed write. Keys and values are arbitrary text (values may be
// secrets, so implementations never log them).
class PrefsStore {
public:
    virtual ~PrefsStore();

    virtual std::optional<std::string> Get(const std::string& key) = 0;
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    // Deleting a key that is not there succeeds.
    virtual bool Delete(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
    // Every write is already committed; this only folds pending files together where a store has any.
    virtual bool Flush() = 0;
    // Sorted.
    virtual std::vector<std::string> Keys() = 0;

    // Why the last failing call failed, for the caller's log line; never contains a value.
    virtual std::string LastError() const { return {}; }
    // The kind of the last failure; a call that succeeds sets it back to None.
    virtual PrefsFailure LastFailure() const { return PrefsFailure::None; }

    // For a store the backend reports as damaged: keeps the damaged file beside under a stamped name,
    // carries every value that still reads into a fresh file and goes on with that. Returns where the
    // damaged file now is, or empty when the store has no file or could not do it.
    virtual std::string SetAsideDamaged() { return {}; }
};

}  // namespace engine
