// The recent-file list: 16 project paths, the newest first, kept in the program's settings file
// in the user's configuration (group "Recent File List", keys "File1" to "File16") across runs.
#pragma once

#include <vector>

#include <QString>

#include "model/doc_seams.h"

class CRecentFileList : public IDocRecentFiles {
 public:
  static constexpr int kSize = 16;
  // `iniPath` empty: the program's own settings file (appsettings::DefaultPath). Anything but a
  // regular file there is not read: the list starts empty.
  explicit CRecentFileList(const QString& iniPath = QString());
  ~CRecentFileList() override;

  // Puts the path first and keeps the list; when it cannot be kept the operator hears it once,
  // and again only after it could be kept in between.
  void Add(const CString& path) override;
  CString GetRecentFileName(int n) const override;
  int GetCount() const { return static_cast<int>(m_Paths.size()); }

 private:
  void Save();
  QString m_strFile;
  std::vector<CString> m_Paths;
  bool m_bUnkeptSaid = false;
};
