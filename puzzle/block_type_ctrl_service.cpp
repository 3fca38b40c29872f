/*
 * Names the difficulty settings for the archive and turns a score into five class weights by its
 * place in the repeating cycle.
 */
#include "puzzle/block_type_ctrl_service.h"

void BlockTypeData::Visit(VexFramework::RecordArchive& a) {
    a("Score", Score);
    a("ScoreMax", ScoreMax);
    a("PA", PA);
    a("PB", PB);
    a("PC", PC);
    a("PD", PD);
    a("PE", PE);
}

std::array<float, 5> BlockTypeCtrlService::GetWeight(int32_t diffiultScore) const {
    const int32_t score = BlockTypeConfig.Score;
    // A Score of 0 cannot be a divisor, so the raw score is used then. With 6000, a score of 6400
    // gives 400, the second band.
    const int32_t m = score == 0 ? diffiultScore : diffiultScore % score;
    if (m <= 300) return {0.2f, 0.35f, 0.35f, 0.1f, 0.0f};
    if (m <= 500) return {0.25f, 0.35f, 0.25f, 0.15f, 0.0f};
    if (m <= 700) return {0.2f, 0.3f, 0.2f, 0.2f, 0.1f};
    if (m <= 1000) return {0.2f, 0.25f, 0.15f, 0.25f, 0.15f};
    return {0.15f, 0.2f, 0.15f, 0.25f, 0.25f};
}
