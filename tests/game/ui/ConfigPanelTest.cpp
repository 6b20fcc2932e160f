// The settings panel's switches: saved and flushed at once, the music following the sound.

#include "game/ui/ConfigPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/sound/Sound.h"
#include "game/store/ConfigStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Store::ConfigStore;

// Opens a panel with two real buttons, flips the settings, and compares the stored JSON text, the
// unsaved flag of the preferences, the buttons' sprites and the state of the music. The settings
// record and the preferences are process-wide, so SetUp opens a fresh database and puts the record
// back to its defaults, and TearDown resets the process state. Each test calls OpenPanel, then
// toggles either directly or through a pointer click. The expected JSON strings are compared
// whole, so a change in field order or scheme version breaks them too.
class ConfigPanelTest : public test::EngineTest {
protected:
    // The order matters: the folder has to exist before the database is opened in it, and the
    // database has to be open before Save writes the cleared record. Emptying the folder first
    // keeps settings left by an aborted run out of the test.
    void SetUp() override {
        _root = test::TestTempPath("motel-ui");
        fs::remove_all(_root);
        fs::create_directories(_root);
        engine::Prefs::Open(_root / "prefs.sqlite3");
        engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
        test::EngineTest::SetUp();
        ConfigStore::Instance().Clear();  // both switches on
        ConfigStore::Instance().Save();
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        engine::ProcessState::ResetAll();
        fs::remove_all(_root);
    }

    // The tests compare sprites by shared pointer, so a name and a null second argument are
    // enough: nothing is drawn, only identity counts.
    static std::shared_ptr<engine::Sprite> Face(const char* name) {
        return std::make_shared<engine::Sprite>(name, nullptr);
    }

    // The panel with its two switches, opened.
    void OpenPanel() {
        // The panel's fields are filled in after AddComponent, so the scope has to cover the whole
        // build, down to the last sprite.
        engine::ConstructionScope scope;
        engine::GameObject* object = engine::GameObject::Create("ConfigPanel");
        auto makeButton = [object](const char* name) {
            engine::GameObject* child = engine::GameObject::Create(name);
            child->GetTransform()->SetParent(object->GetTransform(), false);
            child->AddComponent<engine::Image>();
            return child->AddComponent<engine::Button>();
        };
        panel = object->AddComponent<ConfigPanel>();
        panel->soundButton = makeButton("Sound");
        panel->vibrationButton = makeButton("Vibration");
        panel->soundEnabledButtonSprite = soundOn;
        panel->soundDisabledButtonSprite = soundOff;
        panel->vibrationEnabledButtonSprite = vibrationOn;
        panel->vibrationDisabledButtonSprite = vibrationOff;
    }
    engine::Image* SoundFace() const { return panel->soundButton->GetComponent<engine::Image>(); }
    engine::Image* VibrationFace() const { return panel->vibrationButton->GetComponent<engine::Image>(); }
    static bool MusicPlays() {
        // Looked up by name on each call; when no such object exists yet, the answer is false
        // instead of a null dereference.
        engine::GameObject* sound = engine::GameObject::Find("Sound");
        return sound && sound->GetComponent<engine::AudioSource>()->IsPlaying();
    }
    // Reads the preferences and not the live record, so a toggle that changed only memory would
    // fail the comparison.
    static std::string Stored() { return engine::Prefs::GetString(ConfigStore::PrefsKey); }

    const std::shared_ptr<engine::Sprite> soundOn = Face("sound_on");
    const std::shared_ptr<engine::Sprite> soundOff = Face("sound_off");
    const std::shared_ptr<engine::Sprite> vibrationOn = Face("vibration_on");
    const std::shared_ptr<engine::Sprite> vibrationOff = Face("vibration_off");
    ConfigPanel* panel = nullptr;

private:
    fs::path _root;
};

TEST_F(ConfigPanelTest, EachToggleIsSavedAndFlushedAndShownOnItsSwitch) {
    OpenPanel();
    EXPECT_EQ(SoundFace()->sprite, soundOn);
    EXPECT_EQ(VibrationFace()->sprite, vibrationOn);

    struct Case {
        bool sound;  // which switch is toggled: sound, else vibration
        const char* stored;
        std::shared_ptr<engine::Sprite> soundFace, vibrationFace;
    };
    // The cases run in order on one panel, each starting where the last one ended: on/on, off/on,
    // off/off, on/off, on/on. Both switches are thus seen going both ways while the other keeps
    // its value.
    const Case cases[] = {
        {true, R"({"schemeVersion":"0.1","soundEnabled":false,"vibrationEnabled":true})", soundOff,
         vibrationOn},
        {false, R"({"schemeVersion":"0.1","soundEnabled":false,"vibrationEnabled":false})", soundOff,
         vibrationOff},
        {true, R"({"schemeVersion":"0.1","soundEnabled":true,"vibrationEnabled":false})", soundOn,
         vibrationOff},
        {false, R"({"schemeVersion":"0.1","soundEnabled":true,"vibrationEnabled":true})", soundOn,
         vibrationOn},
    };
    float waiting = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The value grows 1, 2, 3, 4, so each pass has a real change pending. Without it the
        // unsaved flag could be false simply because nothing was waiting, and the check after the
        // toggle would prove nothing.
        engine::Prefs::SetFloat("DebugTimer__TotalTime", waiting += 1.0f);  // something waiting to be written
        ASSERT_TRUE(engine::Prefs::HasUnsavedChanges());
        if (c.sound) {
            panel->ToggleSound();
        } else {
            panel->ToggleVibration();
        }
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_FALSE(engine::Prefs::HasUnsavedChanges()) << "written to disk at once";
        EXPECT_EQ(SoundFace()->sprite, c.soundFace);
        EXPECT_EQ(VibrationFace()->sprite, c.vibrationFace);
    }
}

TEST_F(ConfigPanelTest, SoundOffStopsTheMusicAndSoundOnStartsItAgain) {
    ASSERT_TRUE(Sound::PlayBGM(BGM::Shop));
    OpenPanel();
    RunFrames(1);
    // Had the music never started, the checks for silence below would pass for the wrong reason.
    ASSERT_TRUE(MusicPlays());

    panel->ToggleSound();
    EXPECT_FALSE(MusicPlays());
    // Thirty more frames would show a restart that comes late, which the check right after the
    // toggle cannot see.
    RunFrames(30);
    EXPECT_FALSE(MusicPlays());
    EXPECT_FALSE(Sound::PlayBGM(BGM::Shop)) << "and nothing else starts it while sound is off";

    // The request just above was refused, so music heard after this toggle was started by the
    // toggle itself.
    panel->ToggleSound();
    EXPECT_TRUE(MusicPlays());
    RunFrames(30);
    EXPECT_TRUE(MusicPlays());
}

TEST_F(ConfigPanelTest, TheSwitchesClickThroughToTheTogglesAndTheFacesFollowTheStoredSettings) {
    // Changed in memory without Save, while the stored text still has vibration on; the off face
    // shows that the panel reads the live record.
    ConfigStore::Instance().vibrationEnabled = false;  // as loaded before the panel opens
    OpenPanel();
    EXPECT_EQ(VibrationFace()->sprite, vibrationOff);

    engine::PointerEventData click;
    panel->soundButton->OnPointerClick(click);
    EXPECT_FALSE(ConfigStore::Instance().soundEnabled);
    panel->vibrationButton->OnPointerClick(click);
    EXPECT_TRUE(ConfigStore::Instance().vibrationEnabled);
    EXPECT_EQ(Stored(), R"({"schemeVersion":"0.1","soundEnabled":false,"vibrationEnabled":true})");

    // Closed and opened again: it shows what the record says now.
    ConfigStore::Instance().soundEnabled = true;
    // The record was changed behind the panel's back and the face still shows sound off from the
    // click; switching the object off and on has to repaint it.
    panel->GetGameObject()->SetActive(false);
    panel->GetGameObject()->SetActive(true);
    EXPECT_EQ(SoundFace()->sprite, soundOn);
    // If each opening added another click listener, this click would toggle twice and leave the
    // sound on.
    panel->soundButton->OnPointerClick(click);
    EXPECT_FALSE(ConfigStore::Instance().soundEnabled) << "one toggle per click";
}

}  // namespace
