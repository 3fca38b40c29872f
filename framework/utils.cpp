#include "framework/utils.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace VexFramework {
namespace {

// A double holds any 15-digit decimal faithfully, and that is what players read.
constexpr int SIGNIFICANT_DIGITS = 15;

constexpr uint64_t PowerOfTen(int n) {
    uint64_t value = 1;
    for (int k = 0; k < n; ++k) value *= 10;
    return value;
}

}  // namespace

std::string Utils::ConvertToSymbol(double data, int decimalPlaces) {
    if (!std::isfinite(data)) {
        engine::Log::Warning("Utils.ConvertToSymbol: not a finite number, shown as 0");
        return "0";
    }
    if (decimalPlaces < 0 || decimalPlaces > MAX_DECIMAL_PLACES) {
        engine::Log::Warning("Utils.ConvertToSymbol: decimalPlaces " + std::to_string(decimalPlaces) +
                             " is outside 0..15, clamped");
        decimalPlaces = std::clamp(decimalPlaces, 0, MAX_DECIMAL_PLACES);
    }

    // Work on the number's 15-digit decimal reading, so that thresholds (1e24 is a hair under
    // 10^24 in binary) and halfway cases (1.115 is a hair under in binary) go the way the
    // written number says, and dividing by 1000^i is a plain shift of the decimal point.
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text) - 1, std::fabs(data),
                                       std::chars_format::scientific, SIGNIFICANT_DIGITS - 1);
    if (written.ec != std::errc()) return "0";  // cannot happen for a finite double in 32 chars
    *written.ptr = '\0';
    // text is "d.dddddddddddddde±xx".
    int digits[SIGNIFICANT_DIGITS];
    digits[0] = text[0] - '0';
    for (int k = 1; k < SIGNIFICANT_DIGITS; ++k) digits[k] = text[k + 1] - '0';
    const int exponent = std::atoi(text + SIGNIFICANT_DIGITS + 2);
    const bool negative = data < 0;

    // The smallest i with |data| < 1000^(i + 1).
    const int i = std::min(exponent > 0 ? exponent / 3 : 0, SYMBOL_COUNT - 1);
    // Whole numbers below 1000, which takes in every negative number.
    const int places = (negative || i == 0) ? 0 : decimalPlaces;

    // Digit k stands for 10^(exponent - 3i - k); keep those down to 10^-places. That is at most
    // 3 + 15 digits, so the kept number fits 64 bits.
    const int keep = exponent - 3 * i + places + 1;
    uint64_t kept = 0;
    for (int k = 0; k < std::min(keep, SIGNIFICANT_DIGITS); ++k)
        kept = kept * 10 + static_cast<uint64_t>(digits[k]);
    if (keep > SIGNIFICANT_DIGITS) kept *= PowerOfTen(keep - SIGNIFICANT_DIGITS);
    if (keep >= 0 && keep < SIGNIFICANT_DIGITS) {
        const int first = digits[keep];
        bool restNonZero = false;
        for (int k = keep + 1; k < SIGNIFICANT_DIGITS; ++k) restNonZero = restNonZero || digits[k] != 0;
        // Exactly halfway goes to the even neighbour.
        if (first > 5 || (first == 5 && (restNonZero || kept % 2 == 1))) ++kept;
    }
    // keep < 0: the number is below a tenth of the last kept place and rounds to zero.

    const uint64_t scale = PowerOfTen(places);
    std::string result;
    if (negative && kept != 0) result += '-';  // a rounded-away negative reads "0", never "-0"
    result += std::to_string(kept / scale);
    if (const uint64_t fraction = kept % scale; fraction != 0) {
        std::string fractionText = std::to_string(fraction);
        fractionText.insert(0, static_cast<size_t>(places) - fractionText.size(), '0');
        fractionText.erase(fractionText.find_last_not_of('0') + 1);
        result += '.';
        result += fractionText;
    }
    result += numberSymbols[static_cast<size_t>(i)];
    return result;
}

double Utils::Pow(double f, int p) {
    if (std::isnan(f)) engine::Log::Warning("Utils.Pow: base is NaN");
    if (p <= 0) return 1;
    // Squaring rather than p multiplications: a huge p must not stall the frame.
    double result = 1;
    double base = f;
    for (auto e = static_cast<unsigned>(p); e != 0; e >>= 1) {
        if (e & 1u) result *= base;
        if (e > 1) base *= base;
    }
    return result;
}

}  // namespace VexFramework
