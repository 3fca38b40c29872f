#pragma once
// The one-time gift dialog at the end of the first tutorial. It is shown through
// DialogManager::ShowDialog, which gives none until the dialog's template is registered; its
// contents come with the reward screens.

#include "framework/dialog_base.h"

class RedEnvelopeBorderForFirst : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(RedEnvelopeBorderForFirst)
};
