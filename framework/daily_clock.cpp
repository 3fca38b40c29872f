#include "framework/daily_clock.h"

namespace VexFramework {
namespace {
std::function<DateTime()>& Provider() {
    static std::function<DateTime()> provider;
    return provider;
}
}  // namespace

DateTime DailyClock::Today() { return (Provider() ? Provider()() : DateTime::LocalNow()).Date(); }

void DailyClock::SetTodayProvider(std::function<DateTime()> provider) { Provider() = std::move(provider); }

}  // namespace VexFramework
