/*
 * Reparents a manager's object under this one; null is ignored.
 */
#include "framework/data_root.h"

#include "engine/core/transform.h"

namespace VexFramework {

void DataRoot::AddData(engine::GameObject* data) {
    if (data) data->GetTransform()->SetParent(GetTransform(), false);
}

}  // namespace VexFramework
