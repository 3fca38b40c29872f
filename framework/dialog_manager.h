#pragma once
// Makes dialogs from their templates on demand (one per dialog class, reused), draws them on one
// canvas through a camera of their own above the game, and answers whether any is showing.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "framework/dialog_base.h"
#include "framework/res_manager.h"
#include "framework/scene_singleton.h"
#include "framework/type_name.h"

namespace VexFramework {

class DialogManager : public SceneSingleton<DialogManager> {
public:
    ENGINE_COMPONENT(DialogManager)
    static constexpr int DIALOG_LAYER = 10;

    int32_t cullingLayer = 1 << DIALOG_LAYER;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Canvas> dialogCanvas;

    // Shows the dialog of class T (made from the template named after T the first time) and returns
    // it; nullptr when there is no such template (nothing is pooled then, so a later call tries again).
    // Showing a dialog that is already shown changes nothing.
    template <class T>
    T* ShowDialog() {
        const std::string& name = ShortTypeName<T>();
        if (auto it = _dialogPool.find(name); it != _dialogPool.end() && it->second) {
            DialogBase* dialog = it->second.Get();
            dialog->GetGameObject()->SetActive(true);
            return dynamic_cast<T*>(dialog);
        }
        if (!dialogCanvas) return nullptr;
        T* made = ResManager::CreateEntity<T>(name, dialogCanvas->GetTransform());
        if (made) _dialogPool[name] = engine::Ref<DialogBase>(made);
        return made;
    }
    // Close() on every shown pooled dialog whose object is named `dialogName`.
    void CloseDialog(std::string_view dialogName);
    // Hides every pooled dialog at once: no closing animation, no close listener.
    void HideAllDialog();
    // Any pooled dialog is shown.
    bool IsShowing() const;
    // A world point seen through the dialog camera, put on the plane of `rect`.
    bool WorldPointToWorldPointInRectangle(engine::Vec3 worldPoint, const engine::RectTransform& rect,
                                           engine::Vec3& worldPointInRect) const;

    void OnAwake() override;

private:
    std::map<std::string, engine::Ref<DialogBase>, std::less<>> _dialogPool;
};

}  // namespace VexFramework
