#pragma once
// Conversions of number texts as the stored files and the time texts have always been
// read. Locale-independent: the decimal separator is always ".". Qt-free.
#include <cstdint>
#include <string>

// The system's conversion of a text to a 32-bit integer: leading blanks, optional
// sign, decimal digits or hexadecimal after "$", "x" or "0x"; nothing may follow.
// Hexadecimal texts take all 32 bits, so "$FFFFFFFF" is -1.
bool StrToInt32(const std::string& text, int32_t& out);

// The system's conversion of a text to a real number: blanks around it, optional sign,
// digits with an optional "." and fraction (".5" and "5." are numbers), an optional
// exponent "e" or "E" with optional sign and digits. No hexadecimal, no "inf" or "nan".
bool StrToReal(const std::string& text, double& out);
