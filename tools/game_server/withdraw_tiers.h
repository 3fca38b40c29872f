#pragma once
// The withdrawal tiers the server offers, read from a JSON file shaped like the answer the game
// reads: {"<tier id>": {"cash", "logindaylimit", "videonumlimiit", "levellimit"}, ...}, amounts in
// fen, the file's order being the order the game shows. A tier may add "budget": the most it pays
// out to all players together (kept on the server, never sent).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_fwd.h"

struct WithdrawTier {
    int32_t id = 0;
    int32_t cash = 0;
    int32_t loginDayLimit = 0;
    int32_t videoNumLimit = 0;
    int32_t levelLimit = 0;
    std::optional<int64_t> budget;
};

class WithdrawTiers {
public:
    // The game's profile keeps withdrawal marks for this many tiers.
    static constexpr std::size_t MAX_TIERS = 17;

    // The tiers of the file; none, with the reason in error, for a file that is missing or not as above.
    static std::optional<WithdrawTiers> Load(const std::string& path, std::string& error);
    static std::optional<WithdrawTiers> FromJson(const engine::Json& json, std::string& error);

    const std::vector<WithdrawTier>& List() const { return _tiers; }
    // The tier with that id, or nullptr.
    const WithdrawTier* Find(int32_t id) const;
    // The "withdrawConfig" member of the answer: the tiers in order, without their budgets.
    engine::Json ToAnswer() const;

private:
    std::vector<WithdrawTier> _tiers;
};
