/*
 * Reads up to kSize paths from the settings group when built, skipping empty and repeated entries;
 * Add moves a path to the front, drops the oldest beyond kSize and rewrites the whole group
 * through Save.
 */
#include "app/recent_files.h"

#include <QSettings>

#include "app/app_settings_file.h"
#include "res/strings.h"

namespace {
constexpr const char* kGroup = res::kRecentFileSection;
}

CRecentFileList::CRecentFileList(const QString& iniPath) : m_strFile(iniPath) {
  std::unique_ptr<QSettings> settings = appsettings::Open(m_strFile);
  if (!settings) return;
  settings->beginGroup(kGroup);
  for (int i = 1; i <= kSize; ++i) {
    const QString value = settings->value(QString::asprintf(res::kRecentFileEntry, i)).toString();
    if (value.isEmpty()) continue;
    const CString path = CString::FromQString(value);
    bool seen = false;
    // A repeated path keeps only its first, newest, place.
    for (const CString& p : m_Paths) seen = seen || p == path;
    if (!seen) m_Paths.push_back(path);
  }
  settings->endGroup();
}

CRecentFileList::~CRecentFileList() = default;

void CRecentFileList::Add(const CString& path) {
  if (path.IsEmpty()) return;
  for (auto it = m_Paths.begin(); it != m_Paths.end(); ++it) {
    if (*it == path) {
      m_Paths.erase(it);
      break;
    }
  }
  // Erasing first means a path added again moves to the front instead of appearing twice.
  m_Paths.insert(m_Paths.begin(), path);
  if (m_Paths.size() > static_cast<size_t>(kSize)) m_Paths.resize(kSize);
  Save();
}

CString CRecentFileList::GetRecentFileName(int n) const {
  // n counts from 1; anything outside 1 to GetCount gives an empty string.
  if (n < 1 || n > GetCount()) return CString();
  return m_Paths[static_cast<size_t>(n - 1)];
}

void CRecentFileList::Save() {
  const bool kept = appsettings::Write(m_strFile, [this](QSettings& settings) {
    settings.beginGroup(kGroup);
    // Clearing the group first drops stale keys above the current count.
    settings.remove(QString());
    for (int i = 0; i < GetCount(); ++i)
      settings.setValue(QString::asprintf(res::kRecentFileEntry, i + 1), m_Paths[static_cast<size_t>(i)].ToQString());
    settings.endGroup();
  });
  // Said once: every open and save adds to the list, and a folder that refuses the file would
  // otherwise speak after each of them.
  if (!kept && !m_bUnkeptSaid) appsettings::ReportUnkept(m_strFile, "最近使ったファイルの一覧");
  // A successful write re-arms the report for the next failure.
  m_bUnkeptSaid = !kept;
}
