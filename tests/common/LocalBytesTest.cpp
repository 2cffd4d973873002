// Bytes on their way through widgets: UTF-8 reads as its characters, every other byte
// as a character of its own, and the bytes come back unchanged.
#include "common/LocalBytes.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(LocalBytes, EveryByteSequenceComesBackUnchanged)
{
    const std::vector<std::string> cases = {
        "",
        "plain ASCII /tmp/a b.avi",
        "UTF-8 caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC",  // e-acute, euro sign, clapper board
        "Latin-1 Qualit\xE4t caf\xE9.avi",
        "lone bytes \x80\xBF\xFF\xC0\xC1\xF5",
        "cut sequences \xC3 \xE2\x82 \xF0\x9F\x8E",
        "overlong \xC0\xAF \xE0\x80\xAF and surrogate \xED\xA0\x80\xED\xB0\x80",
        "past U+10FFFF \xF4\x90\x80\x80",
        "NUL inside \0 kept"s,
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(BytesFromQString(QStringFromBytes(bytes)), bytes) << bytes;
}

TEST(LocalBytes, ValidUtf8ReadsAsItsCharactersAndOtherBytesStandOut)
{
    EXPECT_EQ(QStringFromBytes("caf\xC3\xA9 \xF0\x9F\x8E\xAC"), QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x8E\xAC"));
    const QString latin1 = QStringFromBytes("caf\xE9.avi");
    ASSERT_EQ(latin1.size(), 8);
    EXPECT_EQ(latin1.at(3).unicode(), 0xDCE9);
    EXPECT_FALSE(latin1.contains(QChar(0xFFFD)));
    // Typed text is written as UTF-8, also beside kept bytes.
    EXPECT_EQ(BytesFromQString(latin1 + QString::fromUtf8(" \xC3\xA9")), "caf\xE9.avi \xC3\xA9");
    // A surrogate that no byte stands for cannot be written; it becomes U+FFFD.
    EXPECT_EQ(BytesFromQString(QString(QChar(0xD800))), "\xEF\xBF\xBD");
}

TEST(LocalBytes, FileTestsAndDroppedUrlsUseTheNamesBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/Vid\xE9os";
    const std::string file = folder + "/caf\xE9 100%.avi";
    std::filesystem::create_directory(folder);
    std::ofstream(file) << "x";

    EXPECT_TRUE(IsDirectoryAt(QStringFromBytes(folder)));
    EXPECT_FALSE(IsFileAt(QStringFromBytes(folder)));
    EXPECT_TRUE(IsFileAt(QStringFromBytes(file)));
    EXPECT_FALSE(IsDirectoryAt(QStringFromBytes(file)));
    EXPECT_FALSE(IsFileAt(QStringFromBytes(file + ".gone")));

    const QUrl dropped =
        QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(file).toPercentEncoding("/"));
    ASSERT_TRUE(dropped.isLocalFile());
    EXPECT_EQ(BytesFromQString(LocalFileOfUrl(dropped)), file);
    EXPECT_EQ(LocalFileOfUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/plain name.avi"))),
              QStringLiteral("/tmp/plain name.avi"));
}

}  // namespace
