// The program's own file in the user's configuration folder, which keeps the recent-file list
// and the bar layout between runs. It is read and written through QSettings, but only where a
// regular file is or may be: a FIFO under its name would block the read at start, and a write
// would put a plain file in place of a device.
#pragma once

#include <functional>
#include <memory>

#include <QString>

class QSettings;

namespace appsettings {

// The file QSettings keeps for the program's organisation and application names, found
// without reading it.
QString DefaultPath();

// QSettings on `path` (empty: DefaultPath()) for reading, or null when the name holds anything
// but a regular file (links followed).
std::unique_ptr<QSettings> Open(const QString& path);

// Lets `fill` change the settings in `path` (empty: DefaultPath()) and writes them. False when
// they could not be kept: something other than a regular file under the name, a folder that
// refuses the file, a full disk.
bool Write(const QString& path, const std::function<void(QSettings&)>& fill);

// Tells the operator that `what` could not be kept in the file.
void ReportUnkept(const QString& path, const char* what);

}  // namespace appsettings
