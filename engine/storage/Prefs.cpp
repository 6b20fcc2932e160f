/*
 * Keeps one key-value store for the whole process behind static functions. Reads, writes and
 * Save() go through Store(), which adds the auto flush while an engine runs and opens the file if
 * it is not open yet. HasUnsavedChanges(), IsOpen() and Close() look at the held pointer instead,
 * so asking or closing does not open a file.
 */
#include "engine/storage/Prefs.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/PrefsAutoFlush.h"

namespace engine {
namespace {

// Returned by reference because Open(), Close() and Store() replace or clear the pointer itself;
// an empty pointer means that no store is open.
std::unique_ptr<KeyValueStore>& OpenStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

// Every use while an engine runs makes sure it flushes for us; a new engine starts without.
void InstallAutoFlush() {
    // PrefsAutoFlush::Get() works on the current engine, so without one it is skipped and saving
    // is left to Save() or Close().
    if (Engine::CurrentOrNull()) PrefsAutoFlush::Get();
}

// A fresh program has no store open; the next use opens it at the data path of that time.
[[maybe_unused]] const bool kRegistered = ProcessState::Register(
    {"Prefs", ProcessState::Kind::State,
     [] { return OpenStore() ? "Prefs left open at " + OpenStore()->FilePath().string() : std::string(); },
     [] { Prefs::Close(); }});

}  // namespace

KeyValueStore& Prefs::Store() {
    InstallAutoFlush();
    auto& store = OpenStore();
    // The default path is worked out only when a store is opened, so a later change of data path
    // does not move a store that is already open.
    if (!store) store = std::make_unique<KeyValueStore>(DefaultFilePath());
    return *store;
}

void Prefs::SetString(const std::string& key, std::string value) {
    Store().SetString(key, std::move(value));
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
bool Prefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
KeyValueType Prefs::TypeOf(const std::string& key) {
    return Store().TypeOf(key);
}
void Prefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
std::vector<std::string> Prefs::Keys() {
    return Store().Keys();
}
bool Prefs::Save() {
    return Store().Flush();
}
bool Prefs::HasUnsavedChanges() {
    // The IsOpen() test must come first: it guards the dereference, and the auto flush asks this
    // every frame without wanting a file opened.
    return IsOpen() && OpenStore()->HasUnflushedChanges();
}

std::filesystem::path Prefs::DefaultFilePath() {
    return std::filesystem::path(Application::PersistentDataPath()) / KeyValueStore::kFileName;
}

void Prefs::Open(std::filesystem::path file, KeyValueAccess access) {
    // The old store is flushed and released before the new one is made, so reopening the same file
    // finds the latest changes in it.
    Close();
    InstallAutoFlush();
    OpenStore() = std::make_unique<KeyValueStore>(file.empty() ? DefaultFilePath() : std::move(file), access);
}

bool Prefs::Close() {
    auto& store = OpenStore();
    // Having nothing open counts as a successful save.
    if (!store) return true;
    bool saved = store->Flush();
    // The store is released even when the flush failed, so IsOpen() is false after either result.
    store.reset();
    return saved;
}

bool Prefs::IsOpen() {
    return OpenStore() != nullptr;
}

}  // namespace engine
