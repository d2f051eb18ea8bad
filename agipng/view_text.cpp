/*
 * Turns the settings that go beside a folder of cel images into lines of text and back, and builds
 * and recognises the names of the images. Writing adds a line for a setting that is present.
 * Reading cuts the text into lines, skips blanks and comments, and hands the others to read_line,
 * which chooses a reader by the name before the colon. The readers share one convention: an empty
 * string means success, any other is the problem, and the first problem ends the reading with its
 * line number kept. They eat string views from the front, so the caller's text must stay alive
 * during the call.
 */
#include "agipng/view_text.h"

#include <cstdio>

namespace agipng {

namespace {

constexpr int kLargestScale = 16;
// Loop numbers run from 0 to 254, which also bounds how far a single line can make read_loop grow
// the list of loops.
constexpr std::size_t kMostLoops = 255;

const char kHexDigits[] = "0123456789abcdef";

std::string hex_byte(std::uint8_t value) {
    // High four bits first: 31 gives "1f". The braces make a string of these two characters, not a
    // count and a fill character.
    return {kHexDigits[value >> 4], kHexDigits[value & 15]};
}

// The description in double quotes: \" \\ \n \t, and \xHH for the other characters below 0x20
// and for 0x7F, so that the text stays on one line and keeps its spaces.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // A plain char may be signed; the bytes of a UTF-8 character, 0x80 and above, would then
        // be negative, pass the test for below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x" + hex_byte(byte);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

struct Line {
    std::string_view rest;
    std::string error;
};

// Drops spaces and tabs only, so a carriage return must be removed before. The result still points
// into the caller's text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A whole number from 0 to `high` at the start of `text`, which it then leaves.
std::optional<int> number(std::string_view& text, int high) {
    std::size_t digits = 0;
    long value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        // Tested at each digit, so the value cannot overflow however many digits follow. With
        // `high` at 16, "170" is given up at 17.
        if (value > high) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    // Reached only on success: after a failure `text` is unchanged.
    text.remove_prefix(digits);
    return static_cast<int>(value);
}

// The -1 for any other character lets callers test with < 0 before they combine two digits.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string read_scale(std::string_view value, ViewText& view) {
    const std::optional<int> across = number(value, kLargestScale);
    // For "2x1" the first number leaves "x1". The test for an empty value must come before
    // value[0], as in "2" alone.
    if (!across || value.empty() || value[0] != 'x') return "the scale is not ACROSSxDOWN";
    value.remove_prefix(1);
    const std::optional<int> down = number(value, kLargestScale);
    // number accepts 0, so a zero factor has to be refused here.
    if (!down || !value.empty() || *across == 0 || *down == 0) {
        return "the scale is not ACROSSxDOWN, each 1 to 16";
    }
    view.scale = {*across, *down};
    return {};
}

std::string read_header(std::string_view value, ViewText& view) {
    std::array<std::uint8_t, 2> header{};
    for (std::size_t i = 0; i < 2; ++i) {
        // Blanks between the two bytes are optional: "0101" reads the same as "01 01".
        value = trimmed(value);
        if (value.size() < 2 || hex_value(value[0]) < 0 || hex_value(value[1]) < 0) {
            return "the header is not two bytes in hexadecimal, such as 01 01";
        }
        header[i] = static_cast<std::uint8_t>(hex_value(value[0]) * 16 + hex_value(value[1]));
        value.remove_prefix(2);
    }
    if (!trimmed(value).empty()) return "the header is not two bytes in hexadecimal, such as 01 01";
    // Set only once both bytes and the end of the line have passed, so a bad line leaves no
    // half-read header.
    view.header = header;
    return {};
}

// The reverse of quoted. The first quote without a backslash ends the text, and only blanks may
// follow it.
std::string read_description(std::string_view value, ViewText& view) {
    if (value.size() < 2 || value.front() != '"') return "the description is not in double quotes";
    value.remove_prefix(1);
    std::string text;
    for (;;) {
        if (value.empty()) return "the description's closing quote is missing";
        const char c = value.front();
        value.remove_prefix(1);
        if (c == '"') break;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (value.empty()) return "the description's closing quote is missing";
        const char escaped = value.front();
        value.remove_prefix(1);
        if (escaped == '"' || escaped == '\\') {
            text += escaped;
        } else if (escaped == 'n') {
            text += '\n';
        } else if (escaped == 't') {
            text += '\t';
        } else if (escaped == 'x' && value.size() >= 2 && hex_value(value[0]) >= 0 &&
                   hex_value(value[1]) >= 0 && hex_value(value[0]) < 8) {
            // The first digit is below 8, so the result is at most 0x7F and an escape cannot put a
            // stray byte into the UTF-8 text. \x1b gives 1 * 16 + 11 = 27.
            text += static_cast<char>(hex_value(value[0]) * 16 + hex_value(value[1]));
            value.remove_prefix(2);
        } else {
            return "an unknown escape in the description (\\\" \\\\ \\n \\t \\x00 to \\x7f)";
        }
    }
    if (!trimmed(value).empty()) return "text after the description's closing quote";
    view.description = std::move(text);
    return {};
}

// "loop N: mirror of loop S" or "loop N: transparent t0 t1 ...", `key` being "loop N".
std::string read_loop(std::string_view key, std::string_view value, ViewText& view) {
    // Removes "loop"; the blank that read_line found after it goes with the trimming.
    key.remove_prefix(4);
    key = trimmed(key);
    const std::optional<int> loop = number(key, static_cast<int>(kMostLoops) - 1);
    if (!loop || !key.empty()) return "the loop number is not one from 0 to 254";
    const auto at = static_cast<std::size_t>(*loop);
    // Loops passed over stay as nothing: a first line for loop 3 makes four places, with 0 to 2
    // empty.
    if (view.loops.size() <= at) view.loops.resize(at + 1);
    // Loop lines never enter `seen`, so a repeated one is caught here by its filled place.
    if (view.loops[at]) return "a second line for loop " + std::to_string(*loop);
    LoopText loop_text;
    if (value.starts_with("mirror of loop")) {
        value.remove_prefix(14);
        value = trimmed(value);
        const std::optional<int> source = number(value, static_cast<int>(kMostLoops) - 1);
        if (!source || !value.empty()) return "the mirrored loop is not a number from 0 to 254";
        loop_text.mirror_of = *source;
    } else if (value.starts_with("transparent")) {
        value.remove_prefix(11);
        // The word alone is accepted and gives an empty list. Trimming at each round steps over
        // any run of blanks between colours.
        for (value = trimmed(value); !value.empty(); value = trimmed(value)) {
            const std::optional<int> colour = number(value, 15);
            // A number must end at a blank or at the end of the line, so "3,3" is refused.
            if (!colour || (!value.empty() && value[0] != ' ' && value[0] != '\t')) {
                return "a transparent colour is not a number from 0 to 15";
            }
            loop_text.transparent.push_back(static_cast<std::uint8_t>(*colour));
        }
    } else {
        return "a loop line says neither \"mirror of loop S\" nor \"transparent ...\"";
    }
    view.loops[at] = std::move(loop_text);
    return {};
}

std::string read_line(std::string_view line, ViewText& view, std::vector<std::string>& seen) {
    // The first colon divides the line, so a description may itself hold colons.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return "a line without a colon after its name";
    const std::string_view key = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    // Must come before the search of `seen`, since a text may have many loop lines. A bare "loop"
    // does not match and ends as an unknown name.
    if (key.starts_with("loop ")) return read_loop(key, value, view);
    for (const std::string& name : seen) {
        if (name == key) return "a second " + name + " line";
    }
    seen.emplace_back(key);
    if (key == "scale") return read_scale(value, view);
    if (key == "header") return read_header(value, view);
    if (key == "description") return read_description(value, view);
    if (key == "style") {
        // The result is stored first and tested after; a name that is not known leaves the style
        // empty and is reported.
        view.style = agidata::view_style_from_name(value);
        if (!view.style) return "the style is none of canonical, chunk-empty2, chunk-abs";
        return {};
    }
    return "an unknown name \"" + std::string(key) + "\"";
}

}  // namespace

std::string write_view_text(const ViewText& view, const std::string& name, bool reproduced) {
    std::string text = "# " + name +
                       " as images for agipng import: loop-L-cel-C.png is cel C of loop L.\n"
                       "# Edit the images, add or remove them, or edit this file; lines that "
                       "begin with # are comments.\n";
    if (!reproduced) {
        text +=
            "# The view's bytes are laid out in none of the writer's styles: an import writes "
            "its cels\n# as they are, laid out anew.\n";
    }
    // The scale is always written, while the settings below are written only where the view has
    // them.
    text += "scale: " + std::to_string(view.scale.across) + "x" + std::to_string(view.scale.down) +
            "\n";
    if (view.header) {
        text += "header: " + hex_byte((*view.header)[0]) + " " + hex_byte((*view.header)[1]) + "\n";
    }
    if (view.style) text += std::string("style: ") + agidata::view_style_name(*view.style) + "\n";
    if (view.description) text += "description: " + quoted(*view.description) + "\n";
    for (std::size_t l = 0; l < view.loops.size(); ++l) {
        if (!view.loops[l]) continue;
        const LoopText& loop = *view.loops[l];
        text += "loop " + std::to_string(l) + ": ";
        // Loop 0 can be mirrored, so the mark for no mirror is -1 and not 0.
        if (loop.mirror_of >= 0) {
            text += "mirror of loop " + std::to_string(loop.mirror_of) + "\n";
            continue;
        }
        text += "transparent";
        for (std::uint8_t colour : loop.transparent) {
            text += ' ';
            // Appending the std::uint8_t itself would add the character with that code instead of
            // its digits.
            text += std::to_string(colour);
        }
        text += "\n";
    }
    return text;
}

ViewTextRead read_view_text(std::string_view text) {
    ViewTextRead read;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> seen;
    while (!text.empty()) {
        // Blank and comment lines count too, so the number in an error agrees with the one an
        // editor shows.
        ++read.line;
        const std::size_t end = text.find('\n');
        // Without a newline `end` is npos and substr takes all that is left, so a last line needs
        // no line end.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        read.error = read_line(line, read.view, seen);
        // The view keeps what earlier lines set, so a caller must look at `error` before using it.
        if (!read.error.empty()) return read;
    }
    read.line = 0;
    return read;
}

}  // namespace agipng

namespace agipng {

std::string cel_file_name(std::size_t loop, std::size_t cel) {
    return "loop-" + std::to_string(loop) + "-cel-" + std::to_string(cel) + ".png";
}

// The kind rises in steps: other, then malformed once the opening and ending fit, and cel only
// when both numbers are read. A malformed name may already have its loop number set, so the kind
// must be tested first.
CelFileName parse_cel_file_name(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    CelFileName parsed;
    if (!lower.starts_with("loop-") || !lower.ends_with(".png")) return parsed;
    parsed.kind = CelFileName::Kind::malformed;
    std::string_view rest(lower);
    // Five characters for "loop-" and four for ".png". They cannot overlap, since "loop-" holds no
    // dot, so both removals stay within the name.
    rest.remove_prefix(5);
    rest.remove_suffix(4);
    // Numbers without leading zeros, so that each cel has one name.
    auto whole = [&](int& value) {
        // A single 0 passes, as in "loop-0-cel-0.png", but "loop-01-cel-0.png" is malformed.
        if (rest.size() > 1 && rest[0] == '0' && rest[1] >= '0' && rest[1] <= '9') return false;
        const std::optional<int> n = number(rest, 99999);
        if (!n) return false;
        value = *n;
        return true;
    };
    if (!whole(parsed.loop) || !rest.starts_with("-cel-")) return parsed;
    rest.remove_prefix(5);
    if (!whole(parsed.cel) || !rest.empty()) return parsed;
    parsed.kind = CelFileName::Kind::cel;
    return parsed;
}

}  // namespace agipng
