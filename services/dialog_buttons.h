#pragma once
// The close button of a dialog: the button at `path` below the dialog's root plays the button sound
// and closes the dialog. A missing part is logged (by the part lookup) and binds nothing.

#include <string_view>

namespace VexFramework {
class DialogBase;
}

void BindCloseButton(VexFramework::DialogBase& dialog, std::string_view path);
