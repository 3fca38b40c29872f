#include "player/red_envelope_config_service.h"

void RedEnvelopeConfig::Visit(VexFramework::RecordArchive& a) {
    a("redPacCoolDown", redPacCoolDown);
    a("minA", minA);
    a("maxA", maxA);
    a("percentA", percentA);
    a("minB", minB);
    a("maxB", maxB);
    a("percentB", percentB);
    a("minC", minC);
    a("maxC", maxC);
    a("percentC", percentC);
    a("dailyMax", dailyMax);
    a("startRedPackGameTime", startRedPackGameTime);
    a("refreshLimitDefault", refreshLimitDefault);
    a("refreshLimitMax", refreshLimitMax);
    a("refreshLimitInterval", refreshLimitInterval);
}
