/*
 * Starts and restarts a game by calling the other managers in a fixed order. Inits runs at scene
 * start and again at the end of each Restart, so whatever it does happens once per game, including
 * the raised game count. Restart saves the old result, clears the board and the record, and may
 * bring up an envelope or an ad before the new game begins.
 */
#include "game/game_manager.h"

#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/adaptation_manager.h"
#include "game/course_manager.h"
#include "game/game_data_manager.h"
#include "puzzle/game_save_data_manager.h"
#include "game/game_ui_manager.h"
#include "game/i_game_dialogs.h"
#include "services/sound_manager.h"
#include "puzzle/game_field.h"
#include "player/red_envelope_config_service.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "services/ad_manager.h"
#include "services/platform_manager.h"
#include "services/track_helper.h"

void GameManager::Awake() { inst = this; }

void GameManager::Start() { Inits(); }

void GameManager::Update() { curTime += engine::Time::DeltaTime(); }

void GameManager::Inits() {
    InitOther();
    // The board is set up before the tutorial, which may clear it and lay its own blocks over it.
    if (GameField* field = GameField::inst.Get()) field->Init();
    if (GameUIManager* hud = GameUIManager::inst.Get()) hud->Inits();
    if (CourseManager* course = CourseManager::Instance()) course->Inits();
    TrackHelper::Track("game_start");
    StartRoutine(FirstGameTierRoutine());
}

void GameManager::InitOther() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(SoundType::BGM_gaming);
    if (VexFramework::AdaptationManager* adaptation = VexFramework::AdaptationManager::Instance())
        adaptation->onScreenResize.Raise();
    CourseManager* course = CourseManager::Instance();
    // No banner during the first placement tutorial; CourseManager shows it once that is passed.
    if (course && course->IsCoursePass(CourseType::FirstPut))
        if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(false);
    if (UserGameDataManager* profile = UserGameDataManager::Instance())
        profile->data.gameCount = engine::SaturatingAdd(profile->data.gameCount, 1);
}

// Reports the player's tier once per profile: the FirstGame flag set at the end stops later runs.
// The id is sent one higher, so 0 is reported as 1.
engine::Routine GameManager::FirstGameTierRoutine() {
    // The withdrawal record comes from the server; without it the routine simply keeps waiting.
    co_await engine::WaitUntil([] {
        RedPackManager* redPacks = RedPackManager::Instance();
        return redPacks && redPacks->RecordInits;
    });
    CourseManager* course = CourseManager::Instance();
    if (!course || course->IsCoursePass(CourseType::FirstGame)) co_return;
    TrackHelper::CurrentCrushLv(RedPackManager::Instance()->GetCurConfigId() + 1);
    course->PassCourse(CourseType::FirstGame);
}

void GameManager::Restart() {
    // Has to come before ResetData, because the best score is compared with the current score in
    // the saved record.
    if (GameDataManager* flow = GameDataManager::inst.Get()) flow->RecordTheTop();
    if (GameField* field = GameField::inst.Get()) field->ResetGameField();
    if (GameSaveDataManager* save = GameSaveDataManager::Instance()) save->ResetData();
    if (GameUIManager* hud = GameUIManager::inst.Get())
        if (engine::SkeletonGraphic* burst = hud->refreshTopAnim.Get()) {
            burst->ClearTrack(0);
            burst->GetGameObject()->SetActive(false);
        }
    if (VexFramework::PlatformManager::IsRedPackVersion()) {
        const int32_t wait = RedEnvelopeConfigService::Instance()->redEnvelopeConfig.startRedPackGameTime;
        // Strictly more than the configured time: with 60, a clock at exactly 60 brings no
        // envelope. The clock runs on across restarts and goes back to 0 only here.
        if (curTime > static_cast<float>(wait)) {
            curTime = 0;
            if (IGameDialogs* dialogs = IGameDialogs::Get()) {
                // The callback may run after this manager is gone, so it holds a Ref and checks
                // it.
                engine::Ref<GameManager> self(this);
                dialogs->ShowOpeningEnvelope([self] {
                    if (GameManager* manager = self.Get()) manager->ShowAD();
                });
            }
        }
    } else if (AdManager* ads = AdManager::Instance()) {
        ads->ShowOptimizedInter("Restart");
    }
    Inits();
}

void GameManager::ShowAD() {
    const IGameDialogs* dialogs = IGameDialogs::Get();
    // Taking the envelope spares the player the ad; without a dialog service the ad is still
    // requested.
    if (dialogs && dialogs->IsEnvelopeTaken()) return;
    if (AdManager* ads = AdManager::Instance()) ads->ShowOptimizedInter("Restart");
}
