#pragma once
// The settings dialog: music and sound switches, the player id and the version, restart, the
// drag-habit dialog, the two legal pages, and two test actions that show only off a phone.

#include <string>

#include "engine/core/ref.h"
#include "framework/dialog_base.h"

namespace engine {
class GameObject;
class Label;
class RichTextLabel;
}  // namespace engine

class SettingBorderUI : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(SettingBorderUI)

    static constexpr const char* ON = "开";
    static constexpr const char* OFF = "关";
    static constexpr int32_t TEST_ITEMS = 2;

    // Parts of the template, below the dialog's root.
    static constexpr const char* MUSIC = "Card/Music";
    static constexpr const char* VOICE = "Card/Voice";
    static constexpr const char* HABIT = "Card/Habit";
    static constexpr const char* RESTART = "Card/Restart";
    static constexpr const char* USER_INFO = "Card/Legal/UserInfo";
    static constexpr const char* PRIVATE_INFO = "Card/Legal/PrivateInfo";
    static constexpr const char* ID = "Card/About/Id";
    static constexpr const char* VERSION = "Card/About/Version";
    static constexpr const char* TEST = "Card/Test";
    static constexpr const char* CLOSE = "Card/Close";

    engine::Ref<engine::GameObject> musicOn, voiceOn;  // the switches' on-marks
    engine::Ref<engine::RichTextLabel> txtMusic, txtVoice;
    engine::Ref<engine::Label> txtId, txtVersion;
    engine::Ref<engine::GameObject> btmTest;

    // The platform's player id; without one (off a device) the game server's.
    static std::string PlayerIdText();

    void AwakeProc() override;
    void OnEnableProc() override;

    void OnMusic();
    void OnVoice();
    void OnCursor();
    void OnRestart();
    void UserInfo();
    void PrivateInfo();
    void TestAddItem();
    void TestClearData();
};
