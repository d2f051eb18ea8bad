/*
 * Turns agipng's arguments into Options in one pass from left to right, stopping at the first one
 * that is wrong. Options and FILEs may be mixed. Most options hold for the whole run wherever they
 * stand, but --picture and --view set a kind that is stored with each FILE after them. A bad
 * option gets its message here; the caller adds the usage text.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "agipng/messages.h"
#include "agipng/run.h"
#include "agitools/code_page_name.h"

namespace agipng {

namespace {

// A whole decimal number from `low` to `high`, or -1.
long whole_number(const std::string& text, long low, long high) {
    // Six digits at most keep the value below 1,000,000, so it cannot overflow. Signs and spaces
    // are refused as non-digits, while leading zeros pass: "08" is 8.
    if (text.empty() || text.size() > 6) return -1;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    // -1 can mean failure because the ranges asked for start at 0 or 1.
    return value >= low && value <= high ? value : -1;
}

}  // namespace

ParseResult parse_options(const std::vector<std::string>& args, Options& options) {
    FileKind kind = FileKind::from_name;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as FILEs, as does everything after "--".
        if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
            options.files.push_back({arg, kind});
            continue;
        }
        const bool takes_value =
            arg == "--scale" || arg == "--delay" || arg == "-o" || arg == "--charset";
        // Checked once for all options with a value, so each ++i below stays inside args. The
        // value is taken as it stands, even when it begins with "-".
        if (takes_value && i + 1 >= args.size()) {
            std::fprintf(stderr, kMissingValue, arg.c_str());
            return ParseResult::usage_error;
        }
        if (arg == "--") {
            options_end = true;
        } else if (arg == "--priority") {
            options.priority = true;
        } else if (arg == "--native") {
            options.scale = {1, 1};
        } else if (arg == "--scale") {
            const long n = whole_number(args[++i], 1, 8);
            if (n < 0) {
                std::fprintf(stderr, kBadScale, args[i].c_str());
                return ParseResult::usage_error;
            }
            // Keeps the default 2x1 shape: N = 3 gives 6x3. --native and --scale set the same
            // field, so the last one given holds.
            options.scale = {2 * static_cast<int>(n), static_cast<int>(n)};
        } else if (arg == "--animate") {
            options.animate = true;
        } else if (arg == "--delay") {
            const long ms = whole_number(args[++i], 0, 65535);
            if (ms < 0) {
                std::fprintf(stderr, kBadDelay, args[i].c_str());
                return ParseResult::usage_error;
            }
            options.delay_ms = static_cast<std::uint16_t>(ms);
        } else if (arg == "--cels") {
            options.cels = true;
        } else if (arg == "--charset") {
            const std::optional<unsigned> page = agitools::code_page_number(args[++i]);
            if (!page) {
                std::fprintf(stderr, kBadCharset, args[i].c_str());
                return ParseResult::usage_error;
            }
            options.code_page = *page;
        } else if (arg == "-o") {
            options.output_dir = args[++i];
        } else if (arg == "--picture") {
            kind = FileKind::picture;
        } else if (arg == "--view") {
            kind = FileKind::view;
        } else {
            std::fprintf(stderr, kUnknownOption, arg.c_str());
            return ParseResult::usage_error;
        }
    }
    // No FILE at all is a usage error without a message of its own.
    return options.files.empty() ? ParseResult::usage_error : ParseResult::run;
}

}  // namespace agipng
