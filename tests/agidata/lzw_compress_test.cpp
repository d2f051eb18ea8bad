#include "agidata/lzw_compress.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "agidata/lzw.h"
#include "tests/support/sample_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The interpreters' decoders have tables of this many entries and do not check the bound.
constexpr int kInterpreterTableEntries = 18041;

// What a decoder sees in a code stream, counted here by the decoder's own rules and apart from
// the encoder: the first code is taken as the previous code; a reset returns `next_code` to 258
// and the width to 9 and is followed by one code read at 9 bits that makes no entry; every
// other code before the end code makes entry `next_code`, the width growing first when
// `next_code` is above the largest code of the width less one.
struct StreamCount {
    int first_code = -1;
    int resets = 0;
    int highest_next_code = 0;  // the highest value `next_code` reaches
    bool ends_with_end_code = false;
};

StreamCount count_stream(const Bytes& stream) {
    StreamCount count;
    std::size_t bit = 0;
    int width = 9;
    auto read = [&]() -> int {
        if (bit + static_cast<std::size_t>(width) > stream.size() * 8) return -1;
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit) {
            code |= (stream[bit / 8] >> (bit % 8) & 1) << i;
        }
        return code;
    };
    count.first_code = read();
    int next_code = 257;
    for (int code = read(); code >= 0; code = read()) {
        if (code == 257) {
            count.ends_with_end_code = true;
            // Only the padding of the last byte may follow.
            if ((stream.size() * 8 - bit) >= 8) count.ends_with_end_code = false;
            break;
        }
        if (code == 256) {
            ++count.resets;
            next_code = 258;
            width = 9;
            if (read() < 0) break;
            continue;
        }
        if (next_code > (1 << width) - 2 && width < 11) ++width;
        ++next_code;
        count.highest_next_code = std::max(count.highest_next_code, next_code);
    }
    return count;
}

Bytes expand(const Bytes& compressed, std::size_t limit) {
    Bytes output(limit);
    output.resize(agidata::lzw_expand(compressed, output));
    return output;
}

// Text-like bytes with every fourth byte random: short matches at a steady ratio, so that only
// the bound of the interpreters' tables makes the encoder start new dictionaries.
Bytes noisy_text(std::size_t size, std::uint64_t seed) {
    Bytes bytes = testsupport::text_like_bytes(size, seed);
    Bytes noise = testsupport::random_bytes(size, seed + 1);
    for (std::size_t i = 3; i < size; i += 4) bytes[i] = noise[i];
    return bytes;
}

struct NamedData {
    std::string name;
    Bytes data;
};

TEST(LzwCompress, ResetsBeforeTheInterpretersTablesOverflow) {
    const NamedData cases[] = {
        {"text-like", testsupport::text_like_bytes(65535, 11)},
        {"random", testsupport::random_bytes(65535, 12)},
        {"text with noise", noisy_text(65535, 13)},
        {"one byte over and over", testsupport::byte_run(65535, 0x41)},
    };
    int closest = 0;
    for (const NamedData& c : cases) {
        Bytes compressed = agidata::lzw_compress(c.data);
        StreamCount count = count_stream(compressed);
        EXPECT_EQ(count.first_code, 256) << c.name;
        EXPECT_TRUE(count.ends_with_end_code) << c.name;
        EXPECT_LT(count.highest_next_code, kInterpreterTableEntries) << c.name;
        closest = std::max(closest, count.highest_next_code);
        EXPECT_EQ(expand(compressed, 65535), c.data) << c.name;
    }
    // The bound was reached, not merely kept by short streams.
    EXPECT_GE(closest, kInterpreterTableEntries - 2);
}

// A full dictionary is kept while it compresses as well as before, and replaced when the data
// changes character.
TEST(LzwCompress, KeepsAFullDictionaryUntilTheRatioFalls) {
    Bytes text = testsupport::text_like_bytes(40000, 21);
    StreamCount steady = count_stream(agidata::lzw_compress(text));
    EXPECT_EQ(steady.resets, 0);
    EXPECT_GT(steady.highest_next_code, 2048);

    Bytes changing = testsupport::text_like_bytes(30000, 22);
    Bytes random = testsupport::random_bytes(30000, 23);
    changing.insert(changing.end(), random.begin(), random.end());
    Bytes compressed = agidata::lzw_compress(changing);
    EXPECT_GE(count_stream(compressed).resets, 1);
    EXPECT_EQ(expand(compressed, changing.size()), changing);
}

// Structured inputs of many sizes, built from a seed.
Bytes structured_bytes(std::size_t size, std::uint64_t seed) {
    Bytes random = testsupport::random_bytes(size, seed);
    Bytes bytes(size);
    switch (seed % 5) {
        case 0:  // a small alphabet
            for (std::size_t i = 0; i < size; ++i) bytes[i] = random[i] % 3;
            break;
        case 1:  // runs of random lengths
            for (std::size_t i = 0; i < size; ++i) {
                bytes[i] = i == 0 || random[i] < 8 ? random[i] : bytes[i - 1];
            }
            break;
        case 2:  // one block repeated
            for (std::size_t i = 0; i < size; ++i) bytes[i] = random[i % (1 + seed % 300)];
            break;
        case 3:  // text-like, then random, then text-like again
            bytes = testsupport::text_like_bytes(size, seed);
            for (std::size_t i = size / 3; i < size / 2; ++i) bytes[i] = random[i];
            break;
        default:  // counting bytes, as in tables
            for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * seed);
            break;
    }
    return bytes;
}

// Also through one workspace for all inputs, which must give the same streams as a fresh one:
// every call leaves its tables as empty as it found them, whatever its resets.
TEST(LzwCompress, RoundTripsInputsOfManyKindsAndSizes) {
    agidata::LzwWorkspace workspace;
    std::vector<std::size_t> sizes = {0,   1,   2,    3,    255,   256,  257,
                                      511, 512, 1024, 2047, 65534, 65535};
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        sizes.push_back(testsupport::random_bytes(3, seed)[0] * 256u % 65536);
    }
    std::uint64_t seed = 0;
    for (std::size_t size : sizes) {
        for (const Bytes& data :
             {testsupport::random_bytes(size, seed), testsupport::text_like_bytes(size, seed),
              structured_bytes(size, seed)}) {
            Bytes compressed = agidata::lzw_compress(data);
            ASSERT_EQ(expand(compressed, 65535), data) << "size " << size << " seed " << seed;
            std::span<const std::uint8_t> reused = agidata::lzw_compress(data, workspace);
            ASSERT_EQ(Bytes(reused.begin(), reused.end()), compressed)
                << "size " << size << " seed " << seed;
        }
        ++seed;
    }
}

}  // namespace
