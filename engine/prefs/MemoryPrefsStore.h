#pragma once
#include <map>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// Keeps everything in process memory; for tests and headless runs.
class MemoryPrefsStore final : public PrefsStore {
public:
    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    bool DeleteAll() override;
    bool Flush() override;
    std::vector<std::string> Keys() override;
    std::string LastError() const override;
    PrefsFailure LastFailure() const override { return failure_; }

    // Makes every write fail, the way a full disk would (or with another kind), so callers' error
    // paths can be tested.
    void SetFailWrites(bool fail, PrefsFailure kind = PrefsFailure::DiskFull) {
        failWrites_ = fail;
        failKind_ = kind;
    }

private:
    bool Refuse();

    std::map<std::string, std::string> values_;
    bool failWrites_ = false;
    PrefsFailure failKind_ = PrefsFailure::DiskFull;
    PrefsFailure failure_ = PrefsFailure::None;
    std::string lastError_;
};

}  // namespace engine
