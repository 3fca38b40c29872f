/*
 * Turns a JSON object of withdrawal tiers, keyed by tier number, into a checked list, and that
 * list back into JSON for the game. Load reads and parses the file, then hands it to FromJson,
 * which accepts the whole set or nothing: the first bad member ends it with a message in error.
 * Find and ToAnswer then work from the stored tiers.
 */
#include "tools/game_server/withdraw_tiers.h"
#include "engine/core/json.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace {

// A whole number 0 … max from the member, or none; fractions and other types are refused, since
// the tiers are amounts and counts the game compares with integers.
std::optional<int64_t> Count(const engine::Json& tier, const char* name, int64_t max) {
    const auto it = tier.find(name);
    if (it == tier.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        // Compared while still unsigned: a value of 2^63 or more would not fit int64_t, so the
        // cast comes only after the bound holds.
        return v <= static_cast<uint64_t>(max) ? std::optional<int64_t>(static_cast<int64_t>(v))
                                               : std::nullopt;
    }
    const int64_t v = it->get<int64_t>();
    return v >= 0 && v <= max ? std::optional<int64_t>(v) : std::nullopt;
}

}  // namespace

std::optional<WithdrawTiers> WithdrawTiers::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the tier file " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::optional<engine::Json> json = engine::ParseJson(text.str());
    if (!json) {
        error = path + " is not JSON";
        return std::nullopt;
    }
    auto tiers = FromJson(*json, error);
    // FromJson knows only the member at fault, so the path is put in front here.
    if (!tiers) error = path + ": " + error;
    return tiers;
}

std::optional<WithdrawTiers> WithdrawTiers::FromJson(const engine::Json& json, std::string& error) {
    // Bounding the four required values by int32_t keeps the narrowing casts below lossless.
    constexpr int64_t kInt = std::numeric_limits<int32_t>::max();
    if (!json.is_object() || json.empty() || json.size() > MAX_TIERS) {
        error = "the tiers must be an object of 1 to " + std::to_string(MAX_TIERS) + " members";
        return std::nullopt;
    }
    WithdrawTiers result;
    std::set<int32_t> seen;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        // The game sends the member's name back as a decimal integer, so only canonical names round-trip.
        int64_t id = 0;
        // At most nine digits, so the largest id, 999999999, fits int32_t and stoll cannot throw.
        // "7" passes; "07", "+7" and "" do not.
        const bool canonical = !key.empty() && key.size() <= 9 &&
                               key.find_first_not_of("0123456789") == std::string::npos &&
                               (key.size() == 1 || key[0] != '0');
        if (canonical) id = std::stoll(key);
        // "0" is canonical but refused here by id < 1.
        if (!canonical || id < 1 || !seen.insert(static_cast<int32_t>(id)).second) {
            error = "tier \"" + key + "\": the name must be a distinct decimal number from 1";
            return std::nullopt;
        }
        const engine::Json& t = it.value();
        // A member that is not an object yields no values, so it ends in the same error as one
        // with missing fields.
        const auto cash = t.is_object() ? Count(t, "cash", kInt) : std::nullopt;
        const auto days = t.is_object() ? Count(t, "logindaylimit", kInt) : std::nullopt;
        const auto videos = t.is_object() ? Count(t, "videonumlimiit", kInt) : std::nullopt;
        const auto level = t.is_object() ? Count(t, "levellimit", kInt) : std::nullopt;
        if (!cash || *cash == 0 || !days || !videos || !level) {
            error = "tier \"" + key +
                    "\" needs a positive whole \"cash\" and whole \"logindaylimit\", \"videonumlimiit\" "
                    "and \"levellimit\" of 0 or more";
            return std::nullopt;
        }
        WithdrawTier tier{static_cast<int32_t>(id),     static_cast<int32_t>(*cash),
                          static_cast<int32_t>(*days),  static_cast<int32_t>(*videos),
                          static_cast<int32_t>(*level), std::nullopt};
        // An absent budget leaves the tier uncapped, while a present but invalid one fails the
        // load rather than being taken as no cap.
        if (t.contains("budget")) {
            tier.budget = Count(t, "budget", std::numeric_limits<int64_t>::max());
            if (!tier.budget) {
                error = "tier \"" + key + "\": \"budget\" must be a whole number of fen, 0 or more";
                return std::nullopt;
            }
        }
        result._tiers.push_back(tier);
    }
    return result;
}

// The pointer refers into this object's own list, so it must not outlive it; null when no tier has
// the id.
const WithdrawTier* WithdrawTiers::Find(int32_t id) const {
    for (const WithdrawTier& t : _tiers)
        if (t.id == id) return &t;
    return nullptr;
}

// Budgets are left out of the answer, and the member names are spelled exactly as FromJson reads
// them.
engine::Json WithdrawTiers::ToAnswer() const {
    engine::Json answer = engine::Json::object();
    for (const WithdrawTier& t : _tiers)
        answer[std::to_string(t.id)] = {{"cash", t.cash},
                                        {"logindaylimit", t.loginDayLimit},
                                        {"videonumlimiit", t.videoNumLimit},
                                        {"levellimit", t.levelLimit}};
    return answer;
}
