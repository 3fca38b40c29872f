/*
 * Forwards its calls to one table shared by the whole process and built on first use, which is
 * given Mono16Wav::Read as the way to turn a path into samples.
 */
#include "engine/audio/clip_prefetch.h"

#include "engine/core/prefetch_table.h"

namespace engine {
namespace {

PrefetchTable<Mono16Wav>& Table() {
    static PrefetchTable<Mono16Wav> table([](const std::string& path) { return Mono16Wav::Read(path); });
    return table;
}

}  // namespace

void ClipPrefetch::Start(std::string_view path) { Table().Start(path); }
std::optional<Mono16Wav> ClipPrefetch::Take(std::string_view path) { return Table().Take(path); }
bool ClipPrefetch::Busy() { return Table().Busy(); }
void ClipPrefetch::Clear() { Table().Clear(); }

}  // namespace engine
