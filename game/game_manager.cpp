#include "game/game_manager.h"

#include "engine/core/time.h"
#include "framework/adaptation_manager.h"
#include "game/course_manager.h"
#include "game/game_data_manager.h"
#include "game/game_save_data_manager.h"
#include "game/game_ui_manager.h"
#include "game/sound_manager.h"
#include "puzzle/game_field.h"
#include "rewards/user_game_data_manager.h"
#include "services/ad_manager.h"

void GameManager::Awake() { inst = this; }

void GameManager::Start() { Inits(); }

void GameManager::Update() { curTime += engine::Time::DeltaTime(); }

void GameManager::Inits() {
    InitOther();
    if (GameField* field = GameField::inst.Get()) field->Init();
    if (GameUIManager* hud = GameUIManager::inst.Get()) hud->Inits();
    if (CourseManager* course = CourseManager::Instance()) course->Inits();
}

void GameManager::InitOther() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(SoundType::BGM_gaming);
    if (VexFramework::AdaptationManager* adaptation = VexFramework::AdaptationManager::Instance())
        adaptation->onScreenResize.Raise();
    CourseManager* course = CourseManager::Instance();
    if (course && course->IsCoursePass(CourseType::FirstPut))
        if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(false);
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) ++profile->data.gameCount;
}

void GameManager::Restart() {
    if (GameDataManager* flow = GameDataManager::inst.Get()) flow->RecordTheTop();
    if (GameField* field = GameField::inst.Get()) field->ResetGameField();
    if (GameSaveDataManager* save = GameSaveDataManager::Instance()) save->ResetData();
    Inits();
}

void GameManager::ShowAD() {
    if (AdManager* ads = AdManager::Instance()) ads->ShowOptimizedInter("Restart");
}
