#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace engine {

// The game's one key-value store: its progress and settings records and the debug play time.
//
// The store opens on first use, in Application::PersistentDataPath(), and stays open for the
// whole process, across engines and scene loads. It works with no engine running (the command
// line reads prefs before the game starts). While an engine runs, first use also installs
// PrefsAutoFlush on it, which flushes about once a second, when the app is paused and when it
// quits. Main thread only.
class Prefs {
public:
    static void SetString(const std::string& key, std::string value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool HasKey(const std::string& key);
    static KeyValueType TypeOf(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Every key, in byte order.
    static std::vector<std::string> Keys();
    // Writes every change so far to disk; false (with the error logged) when that failed, in
    // which case the changes stay for the next save.
    static bool Save();
    static bool HasUnsavedChanges();

    // <Application::PersistentDataPath()>/prefs.sqlite3.
    static std::filesystem::path DefaultFilePath();
    // Opens the store at `file` now (the default file when empty), saving and closing the
    // open one first. A tool that only looks passes KeyValueAccess::ReadOnly.
    static void Open(std::filesystem::path file = {}, KeyValueAccess access = KeyValueAccess::ReadWrite);
    // Saves and closes the store; the next use opens it again, at the data path of that time.
    // The result is the save's. Call it before the program exits when no engine ran.
    static bool Close();
    static bool IsOpen();
    // The open store, opened if need be: Sync, FindString and the like.
    static KeyValueStore& Store();
};

}  // namespace engine
