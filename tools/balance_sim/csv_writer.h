#pragma once
// The run's tables: games.csv (one row per game) and deals.csv (one row per deal), with fixed
// number formats so the same run gives the same bytes.

#include <ostream>
#include <string>
#include <vector>

#include "tools/balance_sim/sim_records.h"

class CsvWriter {
public:
    static void Games(std::ostream& out, const std::string& bot, const std::vector<GameRecord>& games);
    static void Deals(std::ostream& out, const std::vector<GameRecord>& games);
};
