// The game server's scrambling of a 4 KB answer, both ways.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/json.h"
#include "services/rq_codec.h"

namespace {

// A 4 KB answer: a withdrawal record list as the server sends it.
std::string FourKilobyteAnswer() {
    engine::Json records = engine::Json::array();
    while (engine::DumpJson(records).size() < 4000)
        records.push_back({{"cash", 0.3}, {"insertTime", "2026-12-23 10:00:00"}, {"status", 1}, {"type", "cash"}});
    return engine::DumpJson({{"ec", 0}, {"data", records}});
}

void BM_EncryptAnswer4KB(benchmark::State& state) {
    const std::string text = FourKilobyteAnswer();
    for (auto _ : state) benchmark::DoNotOptimize(RqCodec::Encrypt(text, 37));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EncryptAnswer4KB);

void BM_DecryptAnswer4KB(benchmark::State& state) {
    const std::string text = FourKilobyteAnswer();
    // The body as it travels: a JSON array of byte values.
    engine::Json bytes = engine::Json::array();
    for (size_t k = 0; k < text.size(); ++k) bytes.push_back(static_cast<uint8_t>(text[k]) ^ ((91u + k) & 0xFF));
    const std::string body = engine::DumpJson(bytes);
    for (auto _ : state) benchmark::DoNotOptimize(RqCodec::Decrypt(body, 91));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecryptAnswer4KB);

}  // namespace
