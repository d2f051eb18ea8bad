#include "agidata/lzw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agidata/lzw_compress.h"
#include "agidata/lzw_decoder.h"
#include "tests/support/code_packing.h"
#include "tests/support/sample_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::PackedCode;

struct Expanded {
    Bytes bytes;
    std::string errors;
};

// Expands `input` into an output of exactly `limit` bytes (so that the sanitizers see any
// access past it), with the given strategy.
Expanded expand(const Bytes& input, std::size_t limit,
                agidata::LzwStrategy strategy = agidata::LzwStrategy::CopyWhenWellFormed) {
    Bytes stored(input);  // exactly input.size() bytes on the heap
    Bytes output(limit);
    testing::internal::CaptureStderr();
    std::size_t written = agidata::lzw_expand_using(stored, output, strategy);
    Expanded result{Bytes(), testing::internal::GetCapturedStderr()};
    EXPECT_LE(written, limit);
    output.resize(std::min(written, limit));
    result.bytes = output;
    return result;
}

Bytes packed(const std::vector<PackedCode>& codes) {
    return testsupport::pack_codes(codes);
}

// `count` literal codes 'a' to 'z' over and over, with the widths that a decoder gives codes
// from `ten_from` and from `eleven_from` on (counted from 0).
std::vector<PackedCode> literal_codes(int count, int ten_from, int eleven_from, Bytes& bytes) {
    std::vector<PackedCode> codes;
    for (int i = 0; i < count; ++i) {
        int literal = 'a' + i % 26;
        codes.push_back({literal, i < ten_from ? 9 : i < eleven_from ? 10 : 11});
        bytes.push_back(static_cast<std::uint8_t>(literal));
    }
    return codes;
}

struct StreamCase {
    const char* name;
    Bytes input;
    std::size_t limit;
    Bytes expected;
};

TEST(LzwExpand, HandMadeStreams) {
    const StreamCase cases[] = {
        // 256, 65, 258, 257 at 9 bits: 65 writes A and makes entry 257; 258 is the entry being
        // defined, A and its own first byte.
        {"five-byte stream", {0x00, 0x83, 0x08, 0x0C, 0x08}, 100, {0x41, 0x41, 0x41}},
        {"limit cuts the second string", {0x00, 0x83, 0x08, 0x0C, 0x08}, 2, {0x41, 0x41}},
        {"limit 0 writes nothing", {0x00, 0x83, 0x08, 0x0C, 0x08}, 0, {}},
        {"reset code then end code", packed({{256, 9}, {257, 9}}), 100, {}},
        // A is not written; entry 257 is A+B and entry 258 is B+C, so 258 expands to BC.
        {"first literal is not written, entries count from 257",
         packed({{'A', 9}, {'B', 9}, {'C', 9}, {258, 9}, {257, 9}}),
         100,
         {'B', 'C', 'B', 'C'}},
        // 72 bits end exactly after G: the next code would begin at the input's end.
        {"input ends on a code boundary without end code",
         packed({{256, 9}, {'A', 9}, {'B', 9}, {'C', 9}, {'D', 9}, {'E', 9}, {'F', 9}, {'G', 9}}),
         100,
         {'A', 'B', 'C', 'D', 'E', 'F', 'G'}},
        // 18 bits: the code that begins at bit 18 takes the zero bits after it: a literal 0.
        {"code beginning in the last byte reads zero bits",
         packed({{256, 9}, {'A', 9}}),
         100,
         {'A', 0x00}},
        {"input ends right after a reset code",
         packed({{256, 9}, {'A', 9}, {'B', 9}, {'C', 9}, {'D', 9}, {'E', 9}, {'F', 9}, {256, 9}}),
         100,
         {'A', 'B', 'C', 'D', 'E', 'F'}},
        {"empty input", {}, 100, {}},
        // The first code 300 leaves first byte 0x2C and previous code 300; 258 then expands to
        // the never-written (zero) entry 300, 00 00, followed by 0x2C.
        {"first code above 255", packed({{300, 9}, {258, 9}, {257, 9}}), 100, {0x00, 0x00, 0x2C}},
        // After the reset, 300 writes its low byte 0x2C; 258 then is 300's zero entry and 0x2C.
        {"code above 255 after a reset",
         packed({{256, 9}, {'A', 9}, {256, 9}, {300, 9}, {258, 9}, {257, 9}}),
         100,
         {'A', 0x2C, 0x00, 0x00, 0x2C}},
        // After a reset the end code does not end the stream: 257 writes its low byte 01.
        {"end code right after a reset is written as one byte",
         packed({{256, 9}, {'A', 9}, {256, 9}, {257, 9}, {'B', 9}, {257, 9}}),
         100,
         {'A', 0x01, 'B'}},
    };
    for (const StreamCase& c : cases) {
        for (auto strategy :
             {agidata::LzwStrategy::CopyWhenWellFormed, agidata::LzwStrategy::WalkAlways}) {
            Expanded result = expand(c.input, c.limit, strategy);
            EXPECT_EQ(result.bytes, c.expected) << c.name;
            EXPECT_EQ(result.errors, "") << c.name;
        }
    }
}

TEST(LzwExpand, WidthGrowsAfterEntries511And1023AndDropsTo9AfterAReset) {
    // From the start, literal n (counted from 0) makes entry 257 + n: entry 511 is made by
    // literal 254, entry 1023 by literal 766. After a reset the entries start at 258.
    Bytes expected;
    std::vector<PackedCode> codes = {{256, 9}};
    std::vector<PackedCode> first = literal_codes(900, 255, 767, expected);
    codes.insert(codes.end(), first.begin(), first.end());
    // The reset is read at 11 bits, the code after it at 9 bits and written as one byte.
    codes.push_back({256, 11});
    codes.push_back({'Z', 9});
    expected.push_back('Z');
    std::vector<PackedCode> second = literal_codes(900, 254, 766, expected);
    codes.insert(codes.end(), second.begin(), second.end());
    codes.push_back({257, 11});

    Expanded result = expand(packed(codes), 65535);
    EXPECT_EQ(result.bytes, expected);
    EXPECT_EQ(result.errors, "");
}

TEST(LzwExpand, ChainWalkRefusesItsStep4001) {
    agidata::LzwDecoder decoder;
    // 300 -> 301 -> 300 -> ...: a cycle, each step writing its suffix.
    decoder.prefix_table[300] = 301;
    decoder.suffix_table[300] = 'x';
    decoder.prefix_table[301] = 300;
    decoder.suffix_table[301] = 'y';
    EXPECT_EQ(agidata::lzw_walk_chain(decoder, 0, 300), agidata::kLzwChainTooLong);
    // Exactly 4000 steps were taken: bytes 0 to 3999 written, byte 4000 untouched.
    EXPECT_EQ(decoder.string_stack[3998], 'x');
    EXPECT_EQ(decoder.string_stack[3999], 'y');
    EXPECT_EQ(decoder.string_stack[4000], 0);

    // The longest chain that 11-bit codes can hold (entries 258 to 2047) ends normally.
    agidata::LzwDecoder chained;
    chained.prefix_table[258] = 'a';
    chained.suffix_table[258] = 'b';
    for (int code = 259; code < 2048; ++code) {
        chained.prefix_table[static_cast<std::size_t>(code)] = static_cast<std::uint16_t>(code - 1);
        chained.suffix_table[static_cast<std::size_t>(code)] = 'c';
    }
    int top = agidata::lzw_walk_chain(chained, 1, 2047);
    EXPECT_EQ(top, 1 + 1790);
    EXPECT_EQ(chained.string_stack[static_cast<std::size_t>(top)], 'a');
    EXPECT_EQ(chained.string_stack[static_cast<std::size_t>(top) - 1], 'b');
}

TEST(LzwExpand, EndlessChainIsReportedOnceAndEndsTheExpansion) {
    // 256 first; 258 is above next_code 257: 00 and the zero entry 256, 00 00; 'A' then makes
    // entry 258 from previous code 258 itself, so the next 258 never reaches a literal. The
    // codes after it are not expanded.
    Bytes input = packed({{256, 9}, {258, 9}, {'A', 9}, {258, 9}, {'B', 9}, {258, 9}, {257, 9}});
    for (auto strategy :
         {agidata::LzwStrategy::CopyWhenWellFormed, agidata::LzwStrategy::WalkAlways}) {
        Expanded result = expand(input, 100, strategy);
        EXPECT_EQ(result.bytes, Bytes({0x00, 0x00, 0x00, 'A'}));
        EXPECT_EQ(result.errors, agidata::kLzwChainError);
    }
}

struct RoundTripCase {
    const char* name;
    Bytes data;
};

TEST(LzwExpand, RoundTripsThroughTheEncoder) {
    const RoundTripCase cases[] = {
        {"empty", {}},
        {"one byte", {0x7F}},
        {"two equal bytes", {0x00, 0x00}},
        {"text-like 65535", testsupport::text_like_bytes(65535, 1)},
        {"text-like 5000", testsupport::text_like_bytes(5000, 2)},
        // Random bytes fill dictionary after dictionary: the stream holds resets.
        {"random 65535", testsupport::random_bytes(65535, 3)},
        {"random 3000", testsupport::random_bytes(3000, 4)},
        {"run of one byte 65535", testsupport::byte_run(65535, 0xAA)},
        {"run of zeros 70000", testsupport::byte_run(70000, 0x00)},
    };
    for (const RoundTripCase& c : cases) {
        Bytes compressed = agidata::lzw_compress(c.data);
        for (auto strategy :
             {agidata::LzwStrategy::CopyWhenWellFormed, agidata::LzwStrategy::WalkAlways}) {
            Expanded result = expand(compressed, 65535, strategy);
            Bytes expected(c.data.begin(),
                           c.data.begin() + static_cast<std::ptrdiff_t>(
                                                std::min<std::size_t>(c.data.size(), 65535)));
            EXPECT_EQ(result.bytes, expected) << c.name;
            EXPECT_EQ(result.errors, "") << c.name;
        }
    }
}

TEST(LzwExpand, LimitCutsARoundTripAnywhere) {
    Bytes data = testsupport::text_like_bytes(4000, 6);
    Bytes compressed = agidata::lzw_compress(data);
    for (std::size_t limit : {1u, 2u, 3u, 17u, 1000u, 3999u}) {
        Expanded result = expand(compressed, limit);
        EXPECT_EQ(result.bytes,
                  Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(limit)))
            << limit;
    }
}

// Garbage and cut streams: no access outside the buffers (the sanitizer build checks), and
// copies of earlier output give exactly what walking every chain gives.
TEST(LzwExpand, GarbageAndTruncatedStreamsStayInBoundsAndAgreeWithChainWalks) {
    std::vector<Bytes> inputs;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        inputs.push_back(testsupport::random_bytes(seed % 97 * 13, seed));
    }
    // Codes near the first entries at 9 bits: many resets, and codes at and above next_code.
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        std::vector<PackedCode> codes;
        for (std::uint8_t pick : testsupport::random_bytes(150, seed + 1000)) {
            int code = 250 + pick % 14;
            codes.push_back({code == 257 ? 'E' : code, 9});
        }
        inputs.push_back(packed(codes));
    }
    Bytes good = agidata::lzw_compress(testsupport::text_like_bytes(20000, 7));
    for (std::size_t cut : {0u, 1u, 2u, 3u, 100u, 1001u, 5000u}) {
        inputs.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    for (std::size_t i = 0; i < good.size(); i += 997) {
        Bytes flipped = good;
        flipped[i] ^= 0x5A;
        inputs.push_back(flipped);
    }
    for (const Bytes& input : inputs) {
        for (std::size_t limit : {0u, 7u, 65535u}) {
            Expanded copied = expand(input, limit, agidata::LzwStrategy::CopyWhenWellFormed);
            Expanded walked = expand(input, limit, agidata::LzwStrategy::WalkAlways);
            ASSERT_EQ(copied.bytes, walked.bytes) << input.size() << " " << limit;
            ASSERT_EQ(copied.errors, walked.errors);
        }
    }
}

}  // namespace
