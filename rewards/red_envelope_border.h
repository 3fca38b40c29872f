#pragma once
// The red-envelope dialog (online and opening envelopes). It is shown through
// DialogManager::ShowDialog, which gives none until the dialog's template is registered; its
// contents come with the reward screens.

#include "framework/dialog_base.h"

class RedEnvelopeBorder : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(RedEnvelopeBorder)
    static constexpr const char* START_TITLE = "开局红包";

    // The envelope of the current showing was taken.
    static bool isGet;  // defined beside its reset for the end of a run

    bool IsStart() const { return _isStart; }
    void Init(bool isStart = false) {
        _isStart = isStart;
        isGet = false;
    }

private:
    bool _isStart = false;
};
