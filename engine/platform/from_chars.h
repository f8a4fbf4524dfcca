#pragma once
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine::platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool kFloatFromChars = false;  // emscripten's C++ library lacks it
#else
inline constexpr bool kFloatFromChars = true;
#endif

// std::from_chars for every number type, on every platform. Where the C++ library cannot
// read floating-point numbers, strtod in the "C" locale reads them (a leading space or
// plus sign refused as from_chars refuses them).
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  if constexpr (std::is_floating_point_v<T> && !kFloatFromChars) {
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
      return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = static_cast<T>(read);
    return {ptr, std::errc()};
  } else {
    return std::from_chars(first, last, value);
  }
}

}  // namespace engine::platform
