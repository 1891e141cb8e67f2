#pragma once
// The preferences store as the game sees it: integers and floats by case-sensitive key, an absent
// key reading as 0. Writes are visible to reads at once; keeping them across launches is the
// store's own business (engine/store keeps them in SQLite).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One key of the store with its value, as storedKeys() lists it.
struct StoredKey {
    std::string key;
    bool isFloat = false;  // which of the two values it holds
    std::int32_t i = 0;
    float f = 0;
};

class Preferences {
public:
    virtual ~Preferences() = default;
    virtual std::int32_t getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    // Every key with its value, ordered by key. For inspection (the headless runner lists the keys
    // and folds them into its state digest), not for the game's own reads.
    virtual std::vector<StoredKey> storedKeys() const = 0;
    // Everything written so far reaches permanent storage (the engine does this once per frame).
    virtual void commit() {}
};

// Keeps values in memory only: tests and runs that must not touch the device's store.
class MemoryPreferences : public Preferences {
public:
    std::int32_t getInt(std::string_view key) const override;
    float getFloat(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    std::vector<StoredKey> storedKeys() const override;

private:
    struct Value { bool isFloat = false; std::int32_t i = 0; float f = 0; };
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace eng
