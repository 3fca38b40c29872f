#include "framework/adaptation_manager.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace VexFramework {

int AdaptationManager::ResizeEvent::Add(std::function<void()> receiver) {
    const int id = _nextId++;
    _receivers.emplace_back(id, std::move(receiver));
    return id;
}

void AdaptationManager::ResizeEvent::Remove(int id) {
    std::erase_if(_receivers, [id](const auto& r) { return r.first == id; });
}

void AdaptationManager::ResizeEvent::Raise() {
    // By id: a receiver may add or remove receivers while we go.
    std::vector<int> ids;
    ids.reserve(_receivers.size());
    for (const auto& r : _receivers) ids.push_back(r.first);
    for (int id : ids) {
        auto it = std::find_if(_receivers.begin(), _receivers.end(), [id](const auto& r) { return r.first == id; });
        if (it == _receivers.end() || !it->second) continue;
        const std::function<void()> receiver = it->second;  // the list may move under the call
        receiver();
    }
}

void AdaptationManager::ReadRatios() {
    if (defaultHeight != 0) defaultRatio = static_cast<float>(defaultWidth) / static_cast<float>(defaultHeight);
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    if (screen.y <= 0) return;  // no sensible shape to read; keep the last one
    actualRatio = screen.x / screen.y;
    wideMode = actualRatio > 1;
}

void AdaptationManager::RefreshData() {
    ReadRatios();
    if (onScreenResize.HasReceivers()) onScreenResize.Raise();
}

// A manager placed in a scene never gets OnCreate; without this its defaultRatio would stay 0 and
// the first camera fit would divide by it.
void AdaptationManager::OnAwake() { ReadRatios(); }

void AdaptationManager::OnCreate() { ReadRatios(); }

void AdaptationManager::OnStart() {
    if (resizeType == ResizeType::OnStart) RefreshData();
}

void AdaptationManager::OnEnable() {
    if (resizeType == ResizeType::OnEnable) RefreshData();
}

void AdaptationManager::Update() {
    if (resizeType != ResizeType::OnScreenChange) return;
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    if (screen == screenSize) return;
    screenSize = screen;
    RefreshData();
}

}  // namespace VexFramework
