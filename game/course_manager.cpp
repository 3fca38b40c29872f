#include "game/course_manager.h"

#include "engine/core/game_object.h"
#include "framework/res_manager.h"
#include "framework/template_library.h"
#include "game/game_manager.h"
#include "puzzle/block_color_type.h"
#include "puzzle/game_field.h"
#include "rewards/user_game_data_manager.h"

namespace {

UserGameData* Profile() {
    UserGameDataManager* manager = UserGameDataManager::Instance();
    return manager ? &manager->data : nullptr;
}

}  // namespace

void CourseManager::Inits() {
    if (GameManager::curStageId >= 0) {
        CheckCourse();
        return;
    }
    // The scripted mode starts from a 3 × 3 block in the bottom-left corner.
    test = 0;
    if (GameField* field = GameField::inst.Get()) field->InitBoardForCourse({54, 55, 56, 63, 64, 65, 72, 73, 74});
}

bool CourseManager::IsCoursePass(CourseType type) const {
    const UserGameData* profile = Profile();
    const auto index = static_cast<size_t>(type);
    return profile && index < profile->courseFlags.size() && profile->courseFlags[index] == 1;
}

void CourseManager::PassCourse(CourseType type) {
    UserGameDataManager* manager = UserGameDataManager::Instance();
    if (!manager) return;
    const auto index = static_cast<size_t>(type);
    if (manager->data.courseFlags.size() <= index) manager->data.courseFlags.resize(index + 1, 0);
    manager->data.courseFlags[index] = 1;
    manager->Save();
}

bool CourseManager::IsOnCourse(CourseType type) {
    if (IsCoursePass(type)) return false;
    if (type == CourseType::FirstPut && GameManager::curStageId <= 0) return false;
    if (type != CourseType::FirstGame && type != CourseType::FirstPut) return false;
    SpawnCourse();
    return true;
}

void CourseManager::CheckCourse(bool /*isCheckNewElement*/) {
    CloseCourse();
    StopRoutine(_prompt);
    _prompt = StartRoutine(PromptRoutine());
}

void CourseManager::CheckCourseFinish() {
    if (GameManager::curStageId < 0) return;  // FIXME: the scripted demonstration boards come with the tutorial
    CloseCourse();
    if (!IsOnCourse(CourseType::FirstPut)) return;
}

void CourseManager::CloseCourse() {
    if (engine::GameObject* visuals = course.Get()) visuals->SetActive(false);
}

void CourseManager::SpawnCourse() {
    if (course || !VexFramework::TemplateLibrary::Has(COURSE_TEMPLATE)) return;
    course = VexFramework::ResManager::CreateEntity(COURSE_TEMPLATE, GetTransform());
}

engine::Routine CourseManager::PromptRoutine() {
    co_await engine::NextFrame();
    // The prompt needs the tutorial's visuals; a scene without them shows none.
    if (!course) co_return;
}
