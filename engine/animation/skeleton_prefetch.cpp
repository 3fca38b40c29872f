#include "engine/animation/skeleton_prefetch.h"

#include "engine/animation/skeleton_data.h"
#include "engine/core/prefetch_table.h"

namespace engine {
namespace {

// The files read on a queue of their own (not the libraries' loader, which the sound device waits for).
PrefetchTable<SkeletonPrefetch::Result>& Table() {
    static PrefetchTable<SkeletonPrefetch::Result> table([](const std::string& path) {
        SkeletonPrefetch::Result result;
        result.data = SkeletonData::LoadFile(path, result.error);
        return result;
    });
    return table;
}

}  // namespace

void SkeletonPrefetch::Start(std::string_view path) { Table().Start(path); }
std::optional<SkeletonPrefetch::Result> SkeletonPrefetch::Take(std::string_view path) { return Table().Take(path); }
bool SkeletonPrefetch::Busy() { return Table().Busy(); }
void SkeletonPrefetch::Clear() { Table().Clear(); }

}  // namespace engine
