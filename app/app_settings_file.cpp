#include "app/app_settings_file.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "platform/atomic_file.h"
#include "platform/cstring.h"
#include "platform/prompter.h"
#include "res/strings.h"

namespace appsettings {

namespace {

QString Resolve(const QString& path) { return path.isEmpty() ? DefaultPath() : path; }

bool MayHoldSettings(const QString& file) { return !atomicfile::IsNonRegular(QFile::encodeName(file).toStdString()); }

}  // namespace

QString DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
         QString::fromUtf8(res::kRegistryOrganization) + "/" + QString::fromUtf8(res::kRegistryApplication) +
         ".conf";
}

std::unique_ptr<QSettings> Open(const QString& path) {
  const QString file = Resolve(path);
  if (!MayHoldSettings(file)) return nullptr;
  auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
  if (settings->status() != QSettings::NoError) return nullptr;
  return settings;
}

bool Write(const QString& path, const std::function<void(QSettings&)>& fill) {
  const QString file = Resolve(path);
  if (!MayHoldSettings(file)) return false;
  QSettings settings(file, QSettings::IniFormat);
  fill(settings);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

void ReportUnkept(const QString& path, const char* what) {
  Prompter().MessageBox(CString::FromQString(Resolve(path)) + "\n" + CString::FromUtf8(what) +
                            CString::FromUtf8("を保存できませんでした。"),
                        CString::FromUtf8("ファイルライトエラー"), MB_OK | MB_ICONWARNING);
}

}  // namespace appsettings
