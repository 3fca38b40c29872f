#pragma once
// One past withdrawal as the game server reports it.

#include <cstdint>
#include <string>

#include "framework/record_archive.h"

struct WithdrawRecordData {
    float cash = 0;      // yuan, as the server sends it
    std::string time;    // shown as received
    int32_t status = 0;  // review and payment state
    std::string type;

    void Visit(VexFramework::RecordArchive& a) {
        a("cash", cash);
        a("time", time);
        a("status", status);
        a("type", type);
    }
};
