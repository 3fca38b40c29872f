/*
 * Forwards creation, cloning, activation and destruction to the current engine's World, and
 * answers questions about the hierarchy by walking Transforms. A GameObject stores its own flags
 * and components, while parent and child links are read through _transform.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
// Needs a current engine, since the pointer is not checked; of the callers here, only Destroy goes
// round it and does nothing without one.
World& CurrentWorld() { return Engine::Current()->world; }
}  // namespace

GameObject::GameObject(std::string name, ObjectScope scope) : _name(std::move(name)), _rootScope(scope) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CurrentWorld().NewObject(std::move(name), ObjectScope::Scene, parent);
}

GameObject* GameObject::CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent) {
    return CurrentWorld().NewObject(std::move(name), ObjectScope::Scene, parent, std::move(transform));
}

GameObject* GameObject::CreateTemplate(std::string name) { return CreateTemplate(std::move(name), nullptr); }

GameObject* GameObject::CreateTemplate(std::string name, std::unique_ptr<Transform> transform) {
    return CurrentWorld().NewObject(std::move(name), ObjectScope::Template, nullptr, std::move(transform));
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return CurrentWorld().Find(nameOrPath); }

ObjectScope GameObject::Scope() const {
    // The root's _rootScope decides, whatever this object's own field holds: a Scene object two
    // levels under a Template root answers Template.
    const Transform* t = _transform;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject()->_rootScope;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Stored before the refresh, which is handed only the object and not the new value.
    _activeSelf = active;
    CurrentWorld().RefreshActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) { CurrentWorld().Attach(this, std::move(component)); }

std::vector<GameObject*> GameObject::ChildObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_transform->Children().size());
    for (Transform* child : _transform->Children()) out.push_back(child->GetGameObject());
    return out;
}

GameObject* GameObject::ParentObject() const {
    return _transform->Parent() ? _transform->Parent()->GetGameObject() : nullptr;
}

namespace {
bool Visit(const GameObject& g, bool includeInactive, const std::function<bool(const GameObject&)>& visit) {
    // True means carry on, not found: with children A (inactive) and B (active), A's subtree is
    // skipped and B is still visited. Returning false here would end the whole walk.
    if (!includeInactive && !g.ActiveInHierarchy()) return true;
    if (!visit(g)) return false;
    for (const Transform* child : g.GetTransform()->Children())
        if (!Visit(*child->GetGameObject(), includeInactive, visit)) return false;
    return true;
}
}  // namespace

void GameObject::VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    Visit(*this, includeInactive, visit);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Warning("Instantiate: no original given");
        return nullptr;
    }
    return CurrentWorld().Clone(original, parent, worldPositionStays);
}

void Destroy(Object* target, double delaySeconds) {
    // The current game time goes along with the delay, which therefore counts in scaled seconds
    // and stands still while the game clock is held.
    if (Engine* e = Engine::Current()) e->world.QueueDestroy(target, delaySeconds, e->clock.gameTime);
}

void ReissueHandles(GameObject* object) { CurrentWorld().ReissueHandles(object); }

void DontDestroyOnLoad(GameObject* object) { CurrentWorld().MakePersistent(object); }

}  // namespace engine
