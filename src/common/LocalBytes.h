#pragma once
// Text that the program keeps as bytes (file names, the values of Preferences.ini and of
// the profiles) on its way into and out of widgets, and the file tests on such names.
//
// Most of it is UTF-8, but a file name or a value may come from another encoding (a
// Latin-1 "Qualit\xE4t", a file "caf\xE9.avi"). Qt's own conversions (QString::fromStdString,
// QFile::decodeName) put U+FFFD in place of such bytes, and Qt's directory listings skip
// such files altogether. Here every byte that is not part of valid UTF-8 becomes a
// character of its own, U+DC80 + (byte - 0x80), an unpaired surrogate that no decoder
// makes of real text, and turns back into the same byte: the bytes survive the trip
// through a widget unchanged, edited or not.
//
// A QString made here may not reach Qt's file functions (they would spell such a
// character as "?"): test it with the functions below, and hand its bytes to
// std::filesystem or POSIX.
#include <QString>

#include <string>

class QUrl;

// Bytes -> text: valid UTF-8 as its characters, any other byte as U+DC80 + (byte - 0x80).
QString QStringFromBytes(const std::string& bytes);

// Text -> bytes: the reverse of QStringFromBytes, UTF-8 for everything else (an unpaired
// surrogate that no byte stands for becomes U+FFFD).
std::string BytesFromQString(const QString& text);

// Whether the text names an existing regular file, or an existing directory; links are
// followed.
bool IsFileAt(const QString& path);
bool IsDirectoryAt(const QString& path);

// The local file a dropped "file:" URL names, with its percent-encoded bytes kept as they
// are (QUrl::toLocalFile decodes them as UTF-8).
QString LocalFileOfUrl(const QUrl& url);
