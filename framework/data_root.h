#pragma once
// The parent of every data manager's object, so they all survive scene changes with it.

#include "framework/scene_singleton.h"

namespace VexFramework {

class DataRoot : public SceneSingleton<DataRoot> {
public:
    ENGINE_COMPONENT(DataRoot)
    // Makes `data` a child of the data root's object.
    void AddData(engine::GameObject* data);
};

}  // namespace VexFramework
