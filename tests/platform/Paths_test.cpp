/*
 * Checks how Windows-style names map onto the file system. Backslashes become slashes, and
 * relative names resolve under Paths::programDir(). Each existing component is matched whatever
 * its case and spelled as it is on disk, while missing components keep the spelling given.
 * Absolute names pass through unchanged. The fixture points programDir at a fresh temporary folder
 * for each test and restores the previous folder afterwards.
 */
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A program folder of its own, with "db/NOVA_empresa.gdb" in it.
class PathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // setProgramDir changes a value shared by every test, so the old one is kept here for
        // TearDown to restore.
        saved = Paths::programDir();
        Paths::setProgramDir(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("db")));
        QFile f(dir.filePath(QStringLiteral("db/NOVA_empresa.gdb")));
        // Opening for writing creates the empty file that the lookups below expect to find.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override { Paths::setProgramDir(saved); }

    QTemporaryDir dir;
    QString saved;
};
} // namespace

TEST_F(PathsTest, WindowsNamesLiveUnderTheProgramFolder)
{
    EXPECT_EQ(Paths::toNative(QStringLiteral("relatorios\\temp\\")), QStringLiteral("relatorios/temp/"));
    // Existing entries are found whatever their case; missing ones stay as written.
    EXPECT_EQ(Paths::resolve(QStringLiteral("DB\\Nova_Empresa.GDB")),
              dir.filePath(QStringLiteral("db/NOVA_empresa.gdb")));
    // A trailing separator survives resolution.
    EXPECT_EQ(Paths::resolve(QStringLiteral("DB\\")), dir.filePath(QStringLiteral("db/")));
    EXPECT_EQ(Paths::resolve(QStringLiteral("TEMP\\x.txt")), dir.filePath(QStringLiteral("TEMP/x.txt")));
    // db exists and keeps its disk spelling, while the missing sub and everything after it stay as
    // written.
    EXPECT_EQ(Paths::resolve(QStringLiteral("db\\sub\\Falta.GDB")),
              dir.filePath(QStringLiteral("db/sub/Falta.GDB")));
}

TEST_F(PathsTest, AbsoluteNamesAreKept)
{
    const QString absolute = dir.filePath(QStringLiteral("db/NOVA_empresa.gdb"));
    EXPECT_EQ(Paths::resolve(absolute), absolute);
    EXPECT_EQ(Paths::resolve(QStringLiteral("/nao/existe/Arquivo.TXT")),
              QStringLiteral("/nao/existe/Arquivo.TXT"));
}

TEST_F(PathsTest, FindWithoutRegardToCase)
{
    const QString db = dir.filePath(QStringLiteral("db"));
    EXPECT_EQ(Paths::findCaseInsensitive(db, QStringLiteral("nova_EMPRESA.GDB")),
              QStringLiteral("NOVA_empresa.gdb"));
    EXPECT_EQ(Paths::findCaseInsensitive(db, QStringLiteral("NOVA_empresa.gdb")),
              QStringLiteral("NOVA_empresa.gdb"));
    // When nothing matches, the result is an empty string rather than the name asked for.
    EXPECT_EQ(Paths::findCaseInsensitive(db, QStringLiteral("outra.gdb")), QString());
}
