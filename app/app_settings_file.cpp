#include "app/app_settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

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
  const std::string target = QFile::encodeName(file).toStdString();
  // A file made read-only is the operator's as it stands, whoever runs the program.
  if (atomicfile::IsReadOnly(target)) return false;
  const bool exists = QFileInfo::exists(file);
  if (exists) {
    // A file that holds other bytes than settings is left alone rather than replaced by ours.
    QSettings current(file, QSettings::IniFormat);
    current.allKeys();
    if (current.status() != QSettings::NoError) return false;
  }
  // The keys are laid into a scratch copy; the file itself is replaced by the one writer, whole or
  // not at all.
  QTemporaryDir scratchDir;
  if (!scratchDir.isValid()) return false;
  const QString scratch = scratchDir.filePath(QStringLiteral("settings.conf"));
  if (exists && !QFile::copy(file, scratch)) return false;
  {
    QSettings settings(scratch, QSettings::IniFormat);
    fill(settings);
    settings.sync();
    if (settings.status() != QSettings::NoError) return false;
  }
  QFile made(scratch);
  if (!made.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = made.readAll();
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
  return atomicfile::Write(target, bytes.constData(), static_cast<size_t>(bytes.size())) ==
         atomicfile::Outcome::Written;
}

void ReportUnkept(const QString& path, const char* what) {
  Prompter().MessageBox(CString::FromQString(Resolve(path)) + "\n" + CString::FromUtf8(what) +
                            CString::FromUtf8("を保存できませんでした。"),
                        CString::FromUtf8("ファイルライトエラー"), MB_OK | MB_ICONWARNING);
}

}  // namespace appsettings
