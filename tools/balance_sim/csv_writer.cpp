/*
 * Turns the finished game records into two comma-separated tables. Games writes a summary row per
 * record, and Deals flattens the deal rows held inside the records, keyed by game number. Header
 * texts and output chains are matched by position alone, so a column added to one must go to the
 * same place in the other.
 */
#include "tools/balance_sim/csv_writer.h"

#include <cstdio>

namespace {

// Rounds to one decimal, so 12.34 becomes 12.3.
std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

}  // namespace

void CsvWriter::Games(std::ostream& out, const std::string& bot, const std::vector<GameRecord>& games) {
    out << "game,seed,bot,drops,score,lines,drops_clear0,drops_clear1,drops_clear2,drops_clear3,drops_clear4plus,"
           "deals,easier_deals,rescues,game_seconds,score_at_first_loss,reached_score,reached_time,revived,capped,"
           "end_difficult_score,day,wall_seconds,online_envelopes,start_envelope,online_cash_fen,"
           "start_cash_fen,revival_cash_fen,cash_fen\n";
    for (const GameRecord& g : games) {
        out << g.game << ',' << g.seed << ',' << bot << ',' << g.drops << ',' << g.score << ',' << g.lines;
        // The slot index is the column's line count, with four or more lines sharing slot 4.
        for (int32_t n : g.dropsByLines) out << ',' << n;
        // The last column, cash_fen, is the sum of the three cash columns before it.
        out << ',' << g.deals << ',' << g.easierDeals << ',' << g.rescues << ',' << Fixed(g.seconds) << ','
            << g.scoreAtFirstLoss << ',' << g.reachedScore << ',' << g.reachedTime << ',' << g.revived << ','
            << g.capped << ',' << g.endDifficultScore << ',' << g.day << ',' << Fixed(g.wallSeconds) << ','
            << g.onlineEnvelopes << ',' << g.startEnvelope << ',' << g.onlineCash << ',' << g.startCash << ','
            << g.revivalCash << ',' << g.onlineCash + g.startCash + g.revivalCash << '\n';
    }
}

void CsvWriter::Deals(std::ostream& out, const std::vector<GameRecord>& games) {
    out << "game,deal,drop,kind,difficult_score,cycle_position,rescued,fitting,shapes\n";
    for (const GameRecord& g : games)
        for (const DealRecord& d : g.dealRows)
            out << g.game << ',' << d.deal << ',' << d.drop << ',' << d.kind << ',' << d.difficultScore << ','
                << d.cyclePosition << ',' << d.rescued << ',' << d.fitting << ',' << d.shapes << '\n';
}
