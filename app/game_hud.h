#pragma once
// The heads-up display of the game scene: a canvas drawn by the main camera (so dialogs, drawn by
// their own camera above it, cover it) holding the scores, the tips, the score pop-up template, the
// new-best effects and the refresh button, all wired to the GameUIManager on the canvas. Build it
// after the main camera; without one the canvas is an overlay.

class GameUIManager;

GameUIManager* BuildGameHud();
