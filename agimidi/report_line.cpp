#include "agimidi/report_line.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace agimidi {

void append_report_line(std::string& out, const char* format, std::span<const ReportValue> values) {
    std::size_t next = 0;
    // Room for any double in fixed notation with a few decimals.
    char digits[400];
    for (const char* c = format; *c != '\0'; ++c) {
        // The text up to the next conversion, at once.
        const char* conversion = std::strchr(c, '%');
        if (conversion == nullptr) {
            out.append(c);
            return;
        }
        out.append(c, conversion);
        c = conversion + 1;
        if (*c == '\0') return;
        if (*c == '%') {
            out.push_back('%');
            continue;
        }
        int precision = 6;
        if (*c == '.') {
            precision = 0;
            while (c[1] >= '0' && c[1] <= '9') precision = 10 * precision + (*++c - '0');
            ++c;
        }
        if (*c == 'z') ++c;
        if (next == values.size()) return;
        const ReportValue& value = values[next++];
        std::to_chars_result written{digits, {}};
        if (*c == 'f' && value.kind == ReportValue::Kind::real) {
            // As printf's %f in the "C" locale, which to_chars is defined to match.
            written = std::to_chars(digits, digits + sizeof digits, value.real,
                                    std::chars_format::fixed, precision);
        } else if ((*c == 'd' || *c == 'u') && value.kind == ReportValue::Kind::whole) {
            written = std::to_chars(digits, digits + sizeof digits, value.whole);
        } else if (*c == 's' && value.kind == ReportValue::Kind::text) {
            out.append(value.text);
        }
        if (written.ec == std::errc{}) out.append(digits, written.ptr);
    }
}

}  // namespace agimidi
