#pragma once

#include <cstddef>
#include <span>
#include <string>

// The import's report lines, filled in as printf fills them but without its cost: a long piece
// gives thousands of lines, and printf's exact conversion of every time was most of the work.
namespace agimidi {

// A value for one conversion of a report line.
struct ReportValue {
    enum class Kind { real, whole, text } kind;
    double real = 0;
    long long whole = 0;
    const char* text = nullptr;
};

inline ReportValue report_value(double value) {
    return {ReportValue::Kind::real, value, 0, nullptr};
}
inline ReportValue report_value(int value) {
    return {ReportValue::Kind::whole, 0, value, nullptr};
}
inline ReportValue report_value(std::size_t value) {
    return {ReportValue::Kind::whole, 0, static_cast<long long>(value), nullptr};
}
inline ReportValue report_value(const char* value) {
    return {ReportValue::Kind::text, 0, 0, value};
}

// Appends `format` filled with `values` in turn, byte for byte as printf would write it. The
// formats of the report's texts use only %s, %d, %zu, %.<digits>f and %%.
void append_report_line(std::string& out, const char* format, std::span<const ReportValue> values);

}  // namespace agimidi
