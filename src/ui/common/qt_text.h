#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

// The window's two conversions between the core's std::string and Qt's strings: texts are UTF-8,
// file names are in the local file-name encoding.

namespace tarvinex::ui {

inline QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string localPath(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

inline QString fromLocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace tarvinex::ui
