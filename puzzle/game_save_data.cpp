/*
 * Names each field of a saved game to the archive under its stored key, with a default range for
 * the counters and the colours.
 */
#include "puzzle/game_save_data.h"

#include <cstdint>

#include "framework/record_archive.h"

void GameSaveData::Visit(VexFramework::RecordArchive& a) {
    a("squareData", squareData);
    a("blockData", blockData);
    // Like the other counters, the score goes with the range 0 to INT32_MAX, which leaves every
    // negative number outside it.
    a("curScore", curScore, 0, INT32_MAX);
    a("isRevival", isRevival);
    a("vaildColors", vaildColors, BlockColorType::blue, BlockColorType::purple);
    a("isShowTopScoreAnim", isShowTopScoreAnim);
    a("difficultScore", difficultScore, 0, INT32_MAX);
    a("totalCrush", totalCrush, 0, INT32_MAX);
    a("lots_crush2", lots_crush2, 0, INT32_MAX);
    a("lots_crush3", lots_crush3, 0, INT32_MAX);
    a("lots_crush4", lots_crush4, 0, INT32_MAX);
    a("refreshItem", refreshItem, 0, INT32_MAX);
    a("step", step, 0, INT32_MAX);
    a("isLoseOnce", isLoseOnce);
}
