/*
 * Handles zero-terminated UTF-16 text: bounded copying, appending and printf-style formatting into
 * caller buffers, reading of decimal numbers, and conversion to and from UTF-8. The three bounded
 * writers check the buffer size first and then hand their text to CopyCut, which cuts it to fit
 * and terminates it. Formatting parses one directive at a time, appends its result to a growing
 * string and cuts only at the end. The argument list travels by reference through those helpers,
 * so each one continues where the last stopped, and the order of reads must match the format.
 */
#include "compat/wide_string.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>

namespace {

// A size of 0 has to be refused here, because CopyCut computes room - 1, which would wrap.
bool IsValidDestSize(std::size_t destChars) {
    return destChars != 0 && destChars <= STRSAFE_MAX_CCH;
}

// Writes `text` at `dest` with room for `room` characters including the terminator.
HRESULT CopyCut(LPWSTR dest, std::size_t room, std::u16string_view text) {
    // One place is kept for the terminator: with room 4, "hello" is stored as "hel" and reported
    // as STRSAFE_E_INSUFFICIENT_BUFFER. The cut text stays in the buffer.
    const std::size_t fits = std::min(text.size(), room - 1);
    std::copy_n(text.data(), fits, dest);
    dest[fits] = 0;
    return fits == text.size() ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

// A null pointer reads as empty text, so copying or appending null succeeds and adds nothing.
std::u16string_view ViewOf(LPCWSTR text) {
    return text ? std::u16string_view(text, WideLength(text)) : std::u16string_view();
}

// The zero of every run of ten decimal digits (Unicode category Nd) below U+10000.
constexpr std::array<WCHAR, 37> kDigitZeros = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6,
    0x0C66, 0x0CE6, 0x0D66, 0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0,
    0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620,
    0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10};

// White space as the wide C run-time sees it: the ASCII controls and the Unicode spaces.
bool IsWideSpace(WCHAR c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// One parsed conversion: "%-8.3d" sets leftAlign, width 8, precision 3 and conversion 'd'.
// ParseDirective relies on these defaults, so each directive starts from a fresh object.
struct Directive {
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    bool zeroPad = false;
    int width = 0;
    // -1 means that no precision was given, which differs from 0: integers then show at least one
    // digit, and texts are not cut.
    int precision = -1;
    int longness = 0;  // -2 hh, -1 h, 0 int, 1 l, 2 ll / z / j / t
    WCHAR conversion = 0;
};

// Takes the sign or "0x" apart from the digits so that zeros can go between them: "-" and "42" at
// width 6 become "-00042" with zero padding and "   -42" without. Left alignment wins over zero
// padding.
void AppendPadded(std::u16string& out, const Directive& directive, std::u16string_view prefix,
                  std::u16string_view body, bool zeroPadAllowed) {
    const std::size_t length = prefix.size() + body.size();
    // Comparing before subtracting keeps the unsigned difference from wrapping. A body longer than
    // the width is written whole.
    const std::size_t pad =
        directive.width > 0 && static_cast<std::size_t>(directive.width) > length
            ? directive.width - length
            : 0;
    if (directive.leftAlign) {
        out.append(prefix).append(body).append(pad, u' ');
    } else if (directive.zeroPad && zeroPadAllowed) {
        out.append(prefix).append(pad, u'0').append(body);
    } else {
        out.append(pad, u' ').append(prefix).append(body);
    }
}

// Remainders come out lowest digit first, so each goes in at the front: 255 in base 16 gives "ff".
// Zero gives empty text; FormatInteger adds the digits the precision asks for.
std::u16string Digits(std::uint64_t value, unsigned base, bool upper) {
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string digits;
    while (value != 0) {
        digits.insert(digits.begin(), static_cast<char16_t>(symbols[value % base]));
        value /= base;
    }
    return digits;
}

// Arguments narrower than int arrive widened, so "hh" and "h" read a full unsigned and then cut
// it: 0x1FF with "hh" becomes 0xFF. Reading the narrow type directly through va_arg would be
// undefined.
std::uint64_t FetchUnsigned(va_list& args, int longness) {
    switch (longness) {
        case -2:
            return static_cast<unsigned char>(va_arg(args, unsigned));
        case -1:
            return static_cast<unsigned short>(va_arg(args, unsigned));
        case 0:
            return va_arg(args, unsigned);
        case 1:
            return va_arg(args, unsigned long);
        default:
            return va_arg(args, unsigned long long);
    }
}

// Works like FetchUnsigned, but the narrowing casts restore the sign: 255 with "hh" becomes -1.
std::int64_t FetchSigned(va_list& args, int longness) {
    switch (longness) {
        case -2:
            return static_cast<signed char>(va_arg(args, int));
        case -1:
            return static_cast<short>(va_arg(args, int));
        case 0:
            return va_arg(args, int);
        case 1:
            return va_arg(args, long);
        default:
            return va_arg(args, long long);
    }
}

void FormatInteger(std::u16string& out, const Directive& directive, va_list& args) {
    const WCHAR conv = directive.conversion;
    const bool isSigned = conv == u'd' || conv == u'i';
    std::u16string prefix;
    std::uint64_t magnitude = 0;
    if (isSigned) {
        const std::int64_t value = FetchSigned(args, directive.longness);
        // Negating after the cast to unsigned also works for the lowest 64-bit value, whose
        // magnitude, 2^63, has no signed counterpart.
        magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
        if (value < 0) {
            // A minus sign comes before both flags, and '+' before ' '. Unsigned conversions
            // ignore the two flags.
            prefix = u"-";
        } else if (directive.plusSign) {
            prefix = u"+";
        } else if (directive.spaceSign) {
            prefix = u" ";
        }
    } else {
        magnitude = FetchUnsigned(args, directive.longness);
    }
    const unsigned base = conv == u'o' ? 8 : (conv == u'x' || conv == u'X') ? 16 : 10;
    std::u16string body = Digits(magnitude, base, conv == u'X');
    // Without a precision a zero still shows one digit; "%.0d" of 0 shows none.
    const std::size_t minDigits = directive.precision < 0 ? 1 : directive.precision;
    // Precision is a minimum number of digits: "%.3d" of 7 gives "007".
    if (body.size() < minDigits) body.insert(0, minDigits - body.size(), u'0');
    // A zero gets no "0x", even with '#'.
    if (directive.alternate && base == 16 && magnitude != 0) prefix = conv == u'X' ? u"0X" : u"0x";
    // The octal form only needs a leading zero, so none is added where the precision already
    // supplied one. "%#o" of 8 gives "010", and "%#.0o" of 0 gives "0" because the body was empty.
    if (directive.alternate && base == 8 && (body.empty() || body[0] != u'0')) body.insert(0, u"0");
    // An explicit precision turns zero padding off: "%08.3d" of 7 gives five blanks and "007".
    AppendPadded(out, directive, prefix, body, directive.precision < 0);
}

// Reads flags, width, precision and length at `format`; returns the character after them.
LPCWSTR ParseDirective(LPCWSTR format, Directive& directive, va_list& args) {
    // Flags may come in any order and repeat. A '0' met here is a flag, so in "%08d" the width
    // starts at the 8.
    for (;; ++format) {
        if (*format == u'-') {
            directive.leftAlign = true;
        } else if (*format == u'+') {
            directive.plusSign = true;
        } else if (*format == u' ') {
            directive.spaceSign = true;
        } else if (*format == u'#') {
            directive.alternate = true;
        } else if (*format == u'0') {
            directive.zeroPad = true;
        } else {
            break;
        }
    }
    // A '*' takes its number from the arguments, before the value itself: width first, then
    // precision, then value. A negative width means left alignment with the positive width.
    if (*format == u'*') {
        directive.width = va_arg(args, int);
        if (directive.width < 0) {
            directive.leftAlign = true;
            directive.width = -directive.width;
        }
        ++format;
    }
    for (; *format >= u'0' && *format <= u'9'; ++format) {
        // Capped at 1048576 after each digit, which keeps the next multiplication by ten well
        // inside an int.
        directive.width = std::min(directive.width * 10 + (*format - u'0'), 1 << 20);
    }
    if (*format == u'.') {
        ++format;
        // A '.' with no number after it means precision 0.
        directive.precision = 0;
        if (*format == u'*') {
            // Any negative precision becomes -1 and so counts as not given.
            directive.precision = std::max(va_arg(args, int), -1);
            ++format;
        }
        for (; *format >= u'0' && *format <= u'9'; ++format) {
            directive.precision = std::min(directive.precision * 10 + (*format - u'0'), 1 << 20);
        }
    }
    for (;; ++format) {
        if (*format == u'h') {
            // Each 'h' steps down and each 'l' steps up, so "hh" ends at -2 and "ll" at 2, where
            // further letters change nothing.
            directive.longness = std::max(directive.longness - 1, -2);
        } else if (*format == u'l') {
            directive.longness = std::min(directive.longness + 1, 2);
        } else if (*format == u'z' || *format == u'j' || *format == u't') {
            directive.longness = 2;
        } else {
            break;
        }
    }
    // The returned pointer stays on the conversion character; the ++at in StringCchPrintfW's loop
    // then steps over it.
    directive.conversion = *format;
    return format;
}

// Formats one conversion; false when the conversion is unknown.
bool FormatOne(std::u16string& out, const Directive& directive, va_list& args) {
    switch (directive.conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'o':
        case u'x':
        case u'X':
            FormatInteger(out, directive, args);
            return true;
        case u'c': {
            const char16_t c = static_cast<char16_t>(va_arg(args, int));
            AppendPadded(out, directive, u"", std::u16string_view(&c, 1), false);
            return true;
        }
        case u's': {
            LPCWSTR text = va_arg(args, LPCWSTR);
            std::u16string_view body = text ? ViewOf(text) : std::u16string_view(u"(null)");
            // Precision cuts the text: "%.3s" of "hello" gives "hel". ViewOf has already measured
            // the whole string, so the argument must be zero-terminated even with a precision.
            if (directive.precision >= 0) body = body.substr(0, directive.precision);
            AppendPadded(out, directive, u"", body, false);
            return true;
        }
        // Takes no argument and ignores width and flags.
        case u'%':
            out.push_back(u'%');
            return true;
        // The type of an unknown conversion's argument is not known either, so nothing after it
        // could be read reliably; false ends the formatting.
        default:
            return false;
    }
}

}  // namespace

std::size_t WideLength(LPCWSTR text) {
    std::size_t length = 0;
    if (text) {
        while (text[length] != 0)
            ++length;
    }
    return length;
}

HRESULT StringCchCopyW(LPWSTR dest, std::size_t destChars, LPCWSTR source) {
    if (!dest || !IsValidDestSize(destChars)) return STRSAFE_E_INVALID_PARAMETER;
    return CopyCut(dest, destChars, ViewOf(source));
}

// Needs dest to hold terminated text already, since the end of that text is where the new text
// starts.
HRESULT StringCchCatW(LPWSTR dest, std::size_t destChars, LPCWSTR source) {
    if (!dest || !IsValidDestSize(destChars)) return STRSAFE_E_INVALID_PARAMETER;
    std::size_t used = 0;
    while (used < destChars && dest[used] != 0)
        ++used;
    // No terminator within destChars: the call fails and leaves dest untouched.
    if (used == destChars) return STRSAFE_E_INVALID_PARAMETER;
    // The old terminator's place is reused: "ab" in a buffer of 5 leaves room 3, which takes two
    // more characters and the new terminator.
    return CopyCut(dest + used, destChars - used, ViewOf(source));
}

// Nothing is written to dest until the arguments have been read, so a "%s" argument may point into
// dest itself. Arguments for "%s" must be UTF-16.
HRESULT StringCchPrintfW(LPWSTR dest, std::size_t destChars, LPCWSTR format, ...) {
    if (!dest || !IsValidDestSize(destChars)) return STRSAFE_E_INVALID_PARAMETER;
    if (!format) {
        dest[0] = 0;
        return STRSAFE_E_INVALID_PARAMETER;
    }
    std::u16string out;
    va_list args;
    va_start(args, format);
    bool valid = true;
    for (LPCWSTR at = format; *at != 0 && valid; ++at) {
        if (*at != u'%') {
            out.push_back(*at);
            continue;
        }
        Directive directive;
        at = ParseDirective(at + 1, directive, args);
        valid = *at != 0 && FormatOne(out, directive, args);
    }
    va_end(args);
    const HRESULT copied = CopyCut(dest, destChars, out);
    // The text built before an unknown conversion is still stored, but the invalid format is
    // reported in preference to a cut.
    return valid ? copied : STRSAFE_E_INVALID_PARAMETER;
}

// Subtracts the nearest zero at or below c: 0x0665 lies 5 above 0x0660 and is the digit 5, while
// 0x003A lies 10 above 0x0030 and is no digit. On false, value is left unchanged; it may be null.
bool IsWideDecimalDigit(WCHAR c, int* value) {
    // The zeros are sorted: find the last zero at or below c.
    auto after = std::upper_bound(kDigitZeros.begin(), kDigitZeros.end(), c);
    if (after == kDigitZeros.begin()) return false;
    const WCHAR zero = *(after - 1);
    if (c - zero > 9) return false;
    if (value) *value = c - zero;
    return true;
}

// Skips white space, takes at most one sign and reads digits up to the first other character: "
// -12abc" gives -12, and text without digits gives 0. The terminator is neither a space nor a
// digit, so it ends both loops.
LONGLONG ParseWideInt64(LPCWSTR text) {
    if (!text) return 0;
    while (IsWideSpace(*text))
        ++text;
    bool negative = false;
    if (*text == u'+' || *text == u'-') {
        negative = *text == u'-';
        ++text;
    }
    std::uint64_t value = 0;
    int digit = 0;
    for (; IsWideDecimalDigit(*text, &digit); ++text) {
        value = value * 10 + static_cast<std::uint64_t>(digit);  // wraps modulo 2^64 on purpose
    }
    if (negative) value = 0 - value;
    return static_cast<LONGLONG>(value);
}

std::u16string Utf8ToWide(std::string_view text) {
    std::u16string out;
    // The byte count is enough: even a four-byte sequence gives only two UTF-16 units, and each
    // invalid byte gives one.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits tell how many bytes follow: 0xE2 >> 4 is 14, so two more. -1
        // marks a byte that cannot start a sequence.
        const int extra = lead < 0x80         ? 0
                          : (lead >> 5) == 6  ? 1
                          : (lead >> 4) == 14 ? 2
                          : (lead >> 3) == 30 ? 3
                                              : -1;
        // Keeps only the lead byte's payload bits; the loop below appends six from each following
        // byte. E2 82 AC starts with 2 and ends as 0x20AC.
        char32_t code = extra == 0   ? lead
                        : extra == 1 ? lead & 0x1F
                        : extra == 2 ? lead & 0x0F
                                     : lead & 0x07;
        // Checked before the loop, so that a sequence cut off by the end of the text is invalid
        // instead of being read past.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(u'\xFFFD');
            // Advances by a single byte, so a good character after a broken lead survives: C3 41
            // gives U+FFFD and then "A".
            ++i;
            continue;
        }
        i += extra + 1;
        if (code >= 0x10000) {
            // Above U+FFFF the remaining 20 bits are split over two surrogates: U+1F600 becomes
            // 0xF600 and is stored as D83D DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string WideToUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // Looks ahead for the second half, with the bounds test first, so a high surrogate at the
        // very end falls through to the replacement below.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The ++i also consumes the low half, so the loop does not meet it again as a lone
            // surrogate.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // Half a pair has no valid UTF-8 form, so it becomes the replacement character.
            code = 0xFFFD;
        }
        // The size of the code decides the number of bytes, each after the first carrying six
        // bits: U+00E9 becomes C3 A9.
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}
