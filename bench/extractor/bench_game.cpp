/*
 * Derives each resource's kind, number, size and volume from one running index.
 */
#include "bench/extractor/bench_game.h"

#include "tests/support/sample_data.h"

namespace bench {

std::vector<testsupport::GameResource> v3_bench_resources() {
    constexpr unsigned kPerKind = 256;
    constexpr unsigned kVolumes = 10;
    constexpr unsigned kTotal = kPerKind * 4;
    std::vector<testsupport::GameResource> resources;
    for (unsigned i = 0; i < kTotal; ++i) {
        auto kind = static_cast<agidata::ResourceKind>(i / kPerKind);
        unsigned number = i % kPerKind;
        // The modulus keeps ordinary sizes within 4,096 to 30,719: i = 1 gives 12,015.
        std::size_t size = number == kPerKind - 1 ? 65535 : 4096 + (i * 7919u) % (30720 - 4096);
        // Integer division keeps each volume's resources contiguous: i = 102 gives 0, i = 103
        // gives 1.
        resources.push_back({kind, number, i * kVolumes / kTotal,
                             testsupport::text_like_bytes(size, 100 + i),
                             testsupport::RecordStorage::Compressed});
    }
    return resources;
}

}  // namespace bench
