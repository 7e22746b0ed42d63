// The recent-file list where its file cannot be: something that is no regular file there is
// neither read (a FIFO must not block) nor replaced, and a list that cannot be kept is said once,
// and again only after it could be kept in between.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <QString>

#include "app/recent_files.h"
#include "non_regular_file.h"
#include "scripted_prompter.h"
#include "temp_dir.h"

namespace {

const char* U(const char* utf8) {
  static thread_local std::string cp932;
  cp932 = CString::FromUtf8(utf8).str();
  return cp932.c_str();
}

TEST(RecentFileListStore, AnythingButARegularFileIsNeitherReadNorReplacedAndTheLossIsSaidOnce) {
  TempDir dir;
  ScriptedPrompter prompter;
  const std::string ini = dir.File("recent.ini");
  for (const std::string& kind : nonregular::Kinds()) {
    for (const bool viaLink : {false, true}) {
      SCOPED_TRACE(kind + (viaLink ? " behind a link" : ""));
      const std::string node = viaLink ? dir.File("node") : ini;
      int socketFd = -1;
      ASSERT_TRUE(nonregular::Make(kind, node, socketFd)) << std::strerror(errno);
      if (viaLink) {
        ASSERT_EQ(::symlink(node.c_str(), ini.c_str()), 0);
      }
      const nonregular::Node before = nonregular::At(ini), behind = nonregular::At(node);

      CRecentFileList recent(QString::fromStdString(ini));  // a blocking read would not return
      EXPECT_EQ(recent.GetCount(), 0);
      prompter.ExpectMessage(IDOK, U("最近使ったファイルの一覧を保存できませんでした"));
      recent.Add(dir.File("a.mrk").c_str());
      recent.Add(dir.File("b.mrk").c_str());
      prompter.VerifyAllUsed();
      // The list still serves this run.
      EXPECT_EQ(recent.GetRecentFileName(1), dir.File("b.mrk").c_str());
      EXPECT_EQ(recent.GetRecentFileName(2), dir.File("a.mrk").c_str());
      EXPECT_EQ(nonregular::At(ini), before);
      EXPECT_EQ(nonregular::At(node), behind);

      // A regular file again: kept without a word; then lost again: said again.
      if (socketFd >= 0) ::close(socketFd);
      std::remove(ini.c_str());
      std::remove(node.c_str());
      recent.Add(dir.File("c.mrk").c_str());
      prompter.VerifyAllUsed();
      EXPECT_EQ(CRecentFileList(QString::fromStdString(ini)).GetRecentFileName(1), dir.File("c.mrk").c_str());
      std::remove(ini.c_str());
      ASSERT_TRUE(nonregular::Make("FIFO", ini, socketFd));
      prompter.ExpectMessage(IDOK, U("最近使ったファイルの一覧"));
      recent.Add(dir.File("d.mrk").c_str());
      prompter.VerifyAllUsed();
      std::remove(ini.c_str());
    }
  }
}

// The list follows the rule of every other writer: a file made read-only is the operator's (even
// for root), and a file holding other bytes than settings is not replaced by the list; both are
// said, and the file is left byte for byte as it was.
TEST(RecentFileListStore, AReadOnlyListOrOneHoldingOtherBytesIsLeftAsItWasAndSaid) {
  TempDir dir;
  ScriptedPrompter prompter;
  const std::string ini = dir.File("recent.ini");
  {
    CRecentFileList recent(QString::fromStdString(ini));
    recent.Add(dir.File("a.mrk").c_str());
  }
  const std::string kept = TempDir::Read(ini);
  ASSERT_FALSE(kept.empty());
  ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
  {
    CRecentFileList recent(QString::fromStdString(ini));
    EXPECT_EQ(recent.GetRecentFileName(1), dir.File("a.mrk").c_str());
    prompter.ExpectMessage(IDOK, U("最近使ったファイルの一覧を保存できませんでした"));
    recent.Add(dir.File("b.mrk").c_str());
    prompter.VerifyAllUsed();
  }
  EXPECT_EQ(TempDir::Read(ini), kept);
  ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);

  // Bytes that are no settings file: a broken section line and a NUL.
  const std::string other = std::string("[Recent File List\nFile1=\x01\x02") + std::string(1, '\0') + "\xff\xfe";
  dir.Write("recent.ini", other);
  {
    CRecentFileList recent(QString::fromStdString(ini));
    prompter.ExpectMessage(IDOK, U("最近使ったファイルの一覧を保存できませんでした"));
    recent.Add(dir.File("c.mrk").c_str());
    prompter.VerifyAllUsed();
  }
  EXPECT_EQ(TempDir::Read(ini), other);
}

// A disk that fills while the list is written (a file-size limit stands in for it): said, and the
// file keeps the list it had.
TEST(RecentFileListStore, AListThatDoesNotFitOnTheDiskIsSaid) {
  TempDir dir;
  ScriptedPrompter prompter;
  const QString ini = QString::fromStdString(dir.File("recent.ini"));
  CRecentFileList recent(ini);
  recent.Add(dir.File("a.mrk").c_str());
  prompter.VerifyAllUsed();
  const std::string kept = TempDir::Read(ini.toStdString());

  struct rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  void (*previous)(int) = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  prompter.ExpectMessage(IDOK, U("最近使ったファイルの一覧を保存できませんでした"));
  recent.Add(dir.File("a-much-longer-name-than-sixteen-bytes.mrk").c_str());
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, previous);
  prompter.VerifyAllUsed();
  EXPECT_EQ(TempDir::Read(ini.toStdString()), kept);
}

}  // namespace
