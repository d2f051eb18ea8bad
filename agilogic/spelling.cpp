#include "agilogic/spelling.h"

#include <algorithm>
#include <array>
#include <vector>

#include "agilogic/name_lookup.h"

namespace agilogic {

namespace {

bool same_letter(char a, char b) {
    return ascii_lower(a) == ascii_lower(b);
}

// Edits from `a` to `b`: letters added, dropped, changed, or two neighbours swapped ("pritn").
// Gives up (returning `limit`) as soon as every way on needs `limit` edits or more: most
// candidates are far from the word, and that is known after a letter or two. Only the last
// three rows of the table are kept (a swap reaches back two), in `rows`, which is reused.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit,
                          std::vector<std::size_t>& rows) {
    const std::size_t width = b.size() + 1;
    if (rows.size() < 3 * width) rows.resize(3 * width);
    // Row i of the table lives at (i % 3) * width.
    const auto row = [&](std::size_t i) { return rows.data() + (i % 3) * width; };
    for (std::size_t j = 0; j <= b.size(); ++j) row(0)[j] = j;
    std::size_t previous_best = 0;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t* const current = row(i);
        const std::size_t* const above = row(i - 1);
        const std::size_t* const two_above = row(i - 2 + 3);  // unread while i is 1
        current[0] = i;
        std::size_t row_best = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = same_letter(a[i - 1], b[j - 1]) ? 0 : 1;
            std::size_t best = std::min({above[j] + 1, current[j - 1] + 1, above[j - 1] + changed});
            if (i > 1 && j > 1 && same_letter(a[i - 1], b[j - 2]) &&
                same_letter(a[i - 2], b[j - 1])) {
                best = std::min(best, two_above[j - 2] + 1);
            }
            current[j] = best;
            row_best = std::min(row_best, best);
        }
        // A swap reaches back two rows: both must be past the limit.
        if (row_best >= limit && previous_best >= limit) return limit;
        previous_best = row_best;
    }
    return std::min(row(a.size())[b.size()], limit);
}

// The most edits that still read as a slip of the fingers for a word this long: one in
// three letters, at least one.
std::size_t edits_allowed(std::size_t length) {
    return std::max<std::size_t>(1, length / 3);
}

// Letters counted by their lower case, folded into 32 buckets (the dot shares one with 'n').
using LetterCounts = std::array<int, 32>;

LetterCounts letter_counts(std::string_view text) {
    LetterCounts counts{};
    for (const char c : text) ++counts[static_cast<unsigned char>(ascii_lower(c)) & 31];
    return counts;
}

// A floor under the edits from the word counted in `counts` to `candidate`: the letters one has
// more of than the other, on the side that has more such letters. Each edit changes that by
// one at most (a swap not at all); letters that share a bucket only lower it. Counting costs
// far less than measuring, and rules out most candidates.
std::size_t fewest_edits(LetterCounts counts, std::string_view candidate) {
    for (const char c : candidate) --counts[static_cast<unsigned char>(ascii_lower(c)) & 31];
    int over = 0;
    int under = 0;
    for (const int count : counts) {
        over += count > 0 ? count : 0;
        under += count < 0 ? -count : 0;
    }
    return static_cast<std::size_t>(std::max(over, under));
}

bool begins(std::string_view text, std::string_view start) {
    return start.size() >= 4 && text.size() > start.size() &&
           CaseInsensitiveEqual{}(text.substr(0, start.size()), start);
}

}  // namespace

std::optional<std::string_view> closest_spelling(std::string_view written,
                                                 std::span<const std::string_view> candidates) {
    if (written.empty()) return std::nullopt;
    std::vector<std::size_t> rows;
    const LetterCounts counts = letter_counts(written);
    std::optional<std::string_view> best;
    std::size_t best_distance = edits_allowed(written.size()) + 1;
    for (std::string_view candidate : candidates) {
        if (candidate.empty()) continue;
        // Lengths far apart cannot be near, nor words of other letters: no need to measure them.
        const std::size_t gap = candidate.size() > written.size()
                                    ? candidate.size() - written.size()
                                    : written.size() - candidate.size();
        std::size_t distance = gap;
        if (gap < best_distance) distance = fewest_edits(counts, candidate);
        if (distance < best_distance) {
            distance = edit_distance(written, candidate, best_distance, rows);
        }
        if (distance >= best_distance && best_distance > 0 && begins(candidate, written))
            distance = best_distance - 1;
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace agilogic
