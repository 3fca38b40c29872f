#pragma once
// What the framework adds to the headless harness's state answer: "toast", the text of the toast
// on screen (null when none is showing).

namespace VexFramework {

void RegisterHarnessState();

}  // namespace VexFramework
