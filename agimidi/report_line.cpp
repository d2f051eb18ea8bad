#include "agimidi/report_line.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace agimidi {

namespace {

// Writes `value` with `precision` decimals (at most 3) as printf's %f does, into `out`: the
// value times the power of ten is exact in a long double of 64 bits of mantissa, so rounding it
// to a whole number rounds as printf rounds the exact decimal value. Nothing where long double
// is shorter or the value too large for that; to_chars then does the work, more slowly.
char* put_fixed_quickly(char* out, double value, int precision) {
    if constexpr (std::numeric_limits<long double>::digits < 64) return nullptr;
    constexpr double kLargest = 1e12;
    if (precision > 3 || !(std::fabs(value) < kLargest)) return nullptr;
    long long scale = 1;
    for (int i = 0; i < precision; ++i) scale *= 10;
    const auto scaled = static_cast<unsigned long long>(
        std::nearbyint(static_cast<long double>(std::fabs(value)) * scale));
    if (std::signbit(value)) *out++ = '-';
    out = std::to_chars(out, out + 24, scaled / scale).ptr;
    if (precision == 0) return out;
    *out++ = '.';
    unsigned long long fraction = scaled % scale;
    for (int i = precision - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return out + precision;
}

}  // namespace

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
            if (char* end = put_fixed_quickly(digits, value.real, precision)) {
                written.ptr = end;
            } else {
                // As printf's %f in the "C" locale, which to_chars is defined to match.
                written = std::to_chars(digits, digits + sizeof digits, value.real,
                                        std::chars_format::fixed, precision);
            }
        } else if ((*c == 'd' || *c == 'u') && value.kind == ReportValue::Kind::whole) {
            written = std::to_chars(digits, digits + sizeof digits, value.whole);
        } else if (*c == 's' && value.kind == ReportValue::Kind::text) {
            out.append(value.text);
        }
        if (written.ec == std::errc{}) out.append(digits, written.ptr);
    }
}

}  // namespace agimidi
