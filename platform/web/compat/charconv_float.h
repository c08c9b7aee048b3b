// The C++ library of the web toolchain has the integer conversions of
// <charconv> only. The hosts read and write decimal numbers with
// std::from_chars and std::to_chars, so the web build supplies the two
// floating-point forms they use, on strtod and snprintf (the module's
// locale is always "C"). Included in every web source by the build.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // The forms std::from_chars takes: no leading blank or '+', no hex prefix;
    // fixed: no exponent.
    const bool digitOrPoint = p < last && ((*p >= '0' && *p <= '9') || *p == '.');
    if (!digitOrPoint) return {first, errc::invalid_argument};
    std::string text(first, last);
    if (format == chars_format::fixed) {
        const size_t cut = text.find_first_not_of("-0123456789.");
        if (cut != std::string::npos) text.resize(cut);
    }
    if (text.find_first_of("xX") != std::string::npos) text.resize(text.find_first_of("xX"));
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

// The shortest text that reads back as the same value.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char buffer[64];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::isnan(value) || std::isinf(value) || std::strtod(buffer, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc()};
}

// The fixed form (no exponent) with the fewest decimals that reads back as
// the same value; the general form for any other format.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    if (format != chars_format::fixed || std::isnan(value) || std::isinf(value))
        return to_chars(first, last, value);
    char buffer[512];
    int n = 0;
    for (int precision = 0; precision <= 340; ++precision) {
        n = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
        if (n < 0 || n >= static_cast<int>(sizeof buffer)) return {last, errc::value_too_large};
        if (std::strtod(buffer, nullptr) == value) break;
    }
    if (n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc()};
}

}  // namespace std
