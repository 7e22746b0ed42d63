// The program's own settings file in the user's configuration (the recent-file list and the bar
// layout): something that is no regular file there is neither read (a FIFO must not block the
// start) nor replaced, and a list or layout that cannot be kept is said, the list's only once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "app/app_settings_file.h"
#include "app/main_frame.h"
#include "app/recent_files.h"
#include "app_fixture.h"
#include "model/kinds.h"
#include "model/korvane_doc.h"

namespace {

const char* U(const char* utf8) {
  static thread_local std::string cp932;
  cp932 = CString::FromUtf8(utf8).str();
  return cp932.c_str();
}

std::string SettingsFile() { return QFile::encodeName(appsettings::DefaultPath()).toStdString(); }

bool IsFifo(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

TEST(AppSettingsFile, IsTheFileQSettingsKeepsForTheProgram) {
  EXPECT_EQ(appsettings::DefaultPath(), QSettings(QStringLiteral("Vexor Co.,Ltd"), QStringLiteral("Draventis")).fileName());
}

TEST_F(AppTest, AFifoInPlaceOfTheSettingsFileNeitherBlocksTheStartNorIsReplaced) {
  const std::string file = SettingsFile();
  QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath());
  QFile::remove(QString::fromStdString(file));
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  ASSERT_TRUE(Start());  // a blocking read would never come back

  // Each save adds to the recent list: said at the first, not at every one after it.
  prompter->ExpectFile(CString(temp->File("a.mrk").c_str())).ExpectMessage(IDOK, U("最近使ったファイルの一覧"));
  ASSERT_GT(Doc().AddNewObject(TYPE_CIRCLE), 0);
  ASSERT_TRUE(Frame().Commands().Execute(32852));  // Save As
  prompter->ExpectFile(CString(temp->File("b.mrk").c_str()));
  ASSERT_TRUE(Frame().Commands().Execute(32852));
  prompter->VerifyAllUsed();
  EXPECT_EQ(app->GetRecentFileName(1), temp->File("b.mrk").c_str());
  EXPECT_EQ(app->GetRecentFileName(2), temp->File("a.mrk").c_str());

  prompter->ExpectMessage(IDOK, U("ツールバーの配置"));
  EXPECT_TRUE(Frame().close());
  prompter->VerifyAllUsed();
  EXPECT_TRUE(IsFifo(file));
  Stop();
  ASSERT_EQ(std::remove(file.c_str()), 0);  // the next test's set-up reads the file
}

// A folder that cannot hold the file (here a file stands where the folder should be; the same
// for a read-only folder or a full disk): the list and the layout are said to be lost.
TEST_F(AppTest, ARecentListAndABarLayoutThatCannotBeKeptAreSaid) {
  const QString folder = QFileInfo(appsettings::DefaultPath()).absolutePath();
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
  ASSERT_TRUE(Start());
  prompter->ExpectFile(CString(temp->File("a.mrk").c_str())).ExpectMessage(IDOK, U("最近使ったファイルの一覧"));
  ASSERT_GT(Doc().AddNewObject(TYPE_CIRCLE), 0);
  ASSERT_TRUE(Frame().Commands().Execute(32852));
  prompter->VerifyAllUsed();
  prompter->ExpectMessage(IDOK, U("ツールバーの配置"));
  EXPECT_TRUE(Frame().close());
  prompter->VerifyAllUsed();
  Stop();
  ASSERT_TRUE(QFile::remove(folder));

  // Kept again: nothing to say, and the next start finds the list.
  ASSERT_TRUE(Start());
  prompter->ExpectFile(CString(temp->File("c.mrk").c_str()));
  ASSERT_GT(Doc().AddNewObject(TYPE_CIRCLE), 0);
  ASSERT_TRUE(Frame().Commands().Execute(32852));
  EXPECT_TRUE(Frame().close());
  prompter->VerifyAllUsed();
  Stop();
  CRecentFileList again;
  EXPECT_EQ(again.GetRecentFileName(1), temp->File("c.mrk").c_str());
}
