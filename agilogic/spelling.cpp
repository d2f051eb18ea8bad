#include "agilogic/spelling.h"

#include <algorithm>
#include <vector>

#include "agilogic/name_lookup.h"

namespace agilogic {

namespace {

bool same_letter(char a, char b) {
    return ascii_lower(a) == ascii_lower(b);
}

// Edits from `a` to `b`: letters added, dropped, changed, or two neighbours swapped ("pritn").
// Gives up (returning `limit`) as soon as every way on needs `limit` edits or more: most
// candidates are far from the word, and that is known after a letter or two. `rows` is reused.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit,
                          std::vector<std::size_t>& rows) {
    const std::size_t width = b.size() + 1;
    rows.assign((a.size() + 1) * width, 0);
    for (std::size_t j = 0; j <= b.size(); ++j) rows[j] = j;
    std::size_t previous_best = 0;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        rows[i * width] = i;
        std::size_t row_best = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = same_letter(a[i - 1], b[j - 1]) ? 0 : 1;
            std::size_t best = std::min({rows[(i - 1) * width + j] + 1, rows[i * width + j - 1] + 1,
                                         rows[(i - 1) * width + j - 1] + changed});
            if (i > 1 && j > 1 && same_letter(a[i - 1], b[j - 2]) &&
                same_letter(a[i - 2], b[j - 1])) {
                best = std::min(best, rows[(i - 2) * width + j - 2] + 1);
            }
            rows[i * width + j] = best;
            row_best = std::min(row_best, best);
        }
        // A swap reaches back two rows: both must be past the limit.
        if (row_best >= limit && previous_best >= limit) return limit;
        previous_best = row_best;
    }
    return std::min(rows[a.size() * width + b.size()], limit);
}

// The most edits that still read as a slip of the fingers for a word this long: one in
// three letters, at least one.
std::size_t edits_allowed(std::size_t length) {
    return std::max<std::size_t>(1, length / 3);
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
    std::optional<std::string_view> best;
    std::size_t best_distance = edits_allowed(written.size()) + 1;
    for (std::string_view candidate : candidates) {
        if (candidate.empty()) continue;
        // Lengths far apart cannot be near; no need to measure them.
        const std::size_t gap = candidate.size() > written.size()
                                    ? candidate.size() - written.size()
                                    : written.size() - candidate.size();
        std::size_t distance =
            gap < best_distance ? edit_distance(written, candidate, best_distance, rows) : gap;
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
