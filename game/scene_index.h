#pragma once
// The scenes by their build positions; scenes are loaded by position.

enum class SceneIndex : int { Launcher = 0, Login = 1, Game = 2 };

// Queues the scene at `index` for the end of the frame; nothing without an engine.
void LoadScene(SceneIndex index);
