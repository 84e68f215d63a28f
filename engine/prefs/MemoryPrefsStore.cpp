/*
 * Implements the store on a sorted map, which gives Keys its order without a sort. Each write
 * tests failWrites_ before it touches the map, so a refused write leaves the values as they were.
 */
#include "engine/prefs/MemoryPrefsStore.h"

namespace engine {

std::optional<std::string> MemoryPrefsStore::Get(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// Records the failure kind chosen in SetFailWrites and returns false, so a caller can return the
// result directly.
bool MemoryPrefsStore::Refuse() {
    lastError_ = "writes are switched off";
    failure_ = failKind_;
    return false;
}

bool MemoryPrefsStore::Set(const std::string& key, const std::string& value) {
    if (failWrites_) return Refuse();
    failure_ = PrefsFailure::None;
    values_[key] = value;
    return true;
}

bool MemoryPrefsStore::Delete(const std::string& key) {
    if (failWrites_) return Refuse();
    failure_ = PrefsFailure::None;
    // Erasing a missing key does nothing and still counts as success.
    values_.erase(key);
    return true;
}

bool MemoryPrefsStore::DeleteAll() {
    if (failWrites_) return Refuse();
    failure_ = PrefsFailure::None;
    values_.clear();
    return true;
}

bool MemoryPrefsStore::Flush() {
    return failWrites_ ? Refuse() : true;
}

std::vector<std::string> MemoryPrefsStore::Keys() {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

std::string MemoryPrefsStore::LastError() const {
    return lastError_;
}

}  // namespace engine
