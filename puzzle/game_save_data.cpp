#include "puzzle/game_save_data.h"

#include "framework/record_archive.h"

void GameSaveData::Visit(VexFramework::RecordArchive& a) {
    a("squareData", squareData);
    a("blockData", blockData);
    a("curScore", curScore);
    a("isRevival", isRevival);
    a("vaildColors", vaildColors);
    a("isShowTopScoreAnim", isShowTopScoreAnim);
    a("difficultScore", difficultScore);
    a("totalCrush", totalCrush);
    a("lots_crush2", lots_crush2);
    a("lots_crush3", lots_crush3);
    a("lots_crush4", lots_crush4);
    a("refreshItem", refreshItem);
    a("step", step);
    a("isLoseOnce", isLoseOnce);
}
