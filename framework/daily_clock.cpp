/*
 * Today and Now each ask their own replaceable provider and fall back to the device clock while it
 * is empty, so setting one leaves the other unchanged.
 */
#include "framework/daily_clock.h"

namespace VexFramework {
namespace {
std::function<DateTime()>& Provider() {
    static std::function<DateTime()> provider;
    return provider;
}

std::function<DateTime()>& NowProvider() {
    static std::function<DateTime()> provider;
    return provider;
}
}  // namespace

// Date() drops the time, so a provider may return any moment of the day.
DateTime DailyClock::Today() { return (Provider() ? Provider()() : DateTime::LocalNow()).Date(); }

DateTime DailyClock::Now() { return NowProvider() ? NowProvider()() : DateTime::LocalNow(); }

void DailyClock::SetTodayProvider(std::function<DateTime()> provider) { Provider() = std::move(provider); }

void DailyClock::SetNowProvider(std::function<DateTime()> provider) { NowProvider() = std::move(provider); }

}  // namespace VexFramework
