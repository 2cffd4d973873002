/*
 * Converts between byte strings and QString without losing bytes that are not UTF-8.
 * QStringFromBytes walks the bytes with ValidSequence and emits the characters of valid sequences,
 * plus one escape character for each other byte. BytesFromQString reverses this: escape characters
 * become their byte again, and everything else is re-encoded by AppendUtf8. The file tests and the
 * URL helper go through these bytes, so std::filesystem sees the exact name.
 */
#include "common/LocalBytes.h"

#include <QByteArray>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace {

// Byte 0xE9 becomes U+DCE9. Bytes below 0x80 never need this, because each one forms a valid
// sequence alone.
constexpr char16_t kEscapeBase = 0xDC00;  // + a byte from 0x80 to 0xFF

// The length of the valid UTF-8 sequence at `i` and its code point; 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF included).
int ValidSequence(const std::string& bytes, std::size_t i, char32_t& codePoint)
{
    const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byteAt(i);
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is not valid, so its lead byte gets escaped.
    if (i + static_cast<std::size_t>(length) > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byteAt(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // The smallest-value test catches overlong forms: E0 80 80 decodes to 0, below 0x800, and is
    // rejected.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::filesystem::file_status StatusOf(const QString& path)
{
    std::error_code error;
    // status with an error code does not throw; a path that cannot be examined tests as neither a
    // file nor a directory.
    return std::filesystem::status(std::filesystem::path(BytesFromQString(path)), error);
}

}  // namespace

QString QStringFromBytes(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const int length = ValidSequence(bytes, i, c);
        if (length == 0) {
            // Only the lead byte is escaped and decoding resumes at the next byte. The
            // continuation bytes of a broken sequence are then escaped one by one.
            text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        // A code point past U+FFFF needs a surrogate pair in UTF-16.
        if (c >= 0x10000) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(static_cast<char16_t>(c));
        }
        i += static_cast<std::size_t>(length);
    }
    return text;
}

std::string BytesFromQString(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // A real pair is taken first, so its low half is never read as an escape.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, 0xFFFD);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

bool IsFileAt(const QString& path)
{
    return std::filesystem::is_regular_file(StatusOf(path));
}

bool IsDirectoryAt(const QString& path)
{
    return std::filesystem::is_directory(StatusOf(path));
}

QString LocalFileOfUrl(const QUrl& url)
{
    // A URL with a host names a share, which QUrl spells as "//host/path".
    if (!url.host().isEmpty())
        return url.toLocalFile();
    // The fully encoded path is plain ASCII. The decoded bytes go through QStringFromBytes, so
    // bytes that are not UTF-8 stay as escapes.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    return QStringFromBytes(QByteArray::fromPercentEncoding(encoded).toStdString());
}
