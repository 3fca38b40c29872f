#pragma once
// The reward configuration (configuration asset "RedEnvelopeConfigService"); amounts in fen.

#include <cstdint>

#include "framework/config_singleton.h"
#include "framework/record_archive.h"

struct RedEnvelopeConfig {
    int32_t redPacCoolDown = 0;  // seconds after an online envelope
    int32_t minA = 0, maxA = 0;
    float percentA = 0;
    int32_t minB = 0, maxB = 0;
    float percentB = 0;
    int32_t minC = 0, maxC = 0;
    float percentC = 0;
    int32_t dailyMax = 10;
    int32_t startRedPackGameTime = 0;  // seconds
    int32_t refreshLimitDefault = 2;
    int32_t refreshLimitMax = 5;
    int32_t refreshLimitInterval = 90;  // seconds

    void Visit(VexFramework::RecordArchive& a);
};

class RedEnvelopeConfigService : public VexFramework::ConfigSingleton<RedEnvelopeConfigService> {
public:
    RedEnvelopeConfig redEnvelopeConfig;

    static constexpr int32_t DRAW_RANGE = 10000;   // a draws 0 … 9999, x = a / 100
    static constexpr int32_t MAX_AMOUNT = 100000;  // fen; anything above is a typo in the asset

    // An envelope's amount in fen: tier C below percentC on a 0 … 99.99 draw, then tier B below
    // percentB (or whenever the balance is still 0), else tier A; each uniform in [min, max).
    int32_t GetRedValue() const;
    // The same for a given draw a (0 … 9999), so the band edges can be checked exactly.
    int32_t GetRedValueFor(int32_t a) const;
    // The same for a given draw and balance state, without the profile.
    int32_t GetRedValueFor(int32_t a, bool emptyBalance) const;

    void Visit(VexFramework::RecordArchive& a) override { a("redEnvelopeConfig", redEnvelopeConfig); }
};
