#pragma once
// The RevivalBorderUI dialog. It is shown through DialogManager::ShowDialog, which gives none until the
// dialog's template is registered; its contents come with the reward screens.

#include "framework/dialog_base.h"

class RevivalBorderUI : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(RevivalBorderUI)
};
