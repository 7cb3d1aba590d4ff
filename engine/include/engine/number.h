#pragma once
// Numbers read from text: command-line values, script arguments, saved records, host answers,
// editor fields. One reader for all of them, on std::from_chars: the whole text must be the
// number (an optional leading "+" or "-", then decimal digits, and for floating-point types a
// fraction and an exponent); a number outside the type's range, an empty text, trailing
// characters, hexadecimal, "nan" and "inf" are not numbers. A floating-point text nearer zero
// than the type's smallest value reads as zero, as strtod reads it.
#include <optional>
#include <string_view>

namespace eng {

/// The number `text` holds, or nullopt. T is a signed or unsigned integer type, float or double.
template <class T>
std::optional<T> parseNumber(std::string_view text);

/// As parseNumber, after dropping blanks (space, tab, CR, LF, FF, VT) at both ends.
template <class T>
std::optional<T> parseNumberTrimmed(std::string_view text);

/// `text` without blanks at both ends.
std::string_view trimBlanks(std::string_view text);

/// `v` as the double its shortest text reads as: 0.1f gives 0.1, not 0.10000000149011612, so a
/// float written out as a double keeps the digits it was given. inf and nan stay as they are.
double shortestDouble(float v);

}  // namespace eng
