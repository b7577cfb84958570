#pragma once

#include "ui/controls/auto_size_label.h"

namespace tarvinex::ui {

class VersionInfoSource;

// A one-line label showing one value of a file's version information: a version string looked up
// by its key in the file's language and code page, or the file flags. The text is the prefix, one
// space and the value, or the value alone; missing or unreadable information shows as one of the
// texts in angle brackets ("< No Data Available >"), with the prefix like a value.
class TVersionLabel : public AutoSizeLabel {
    Q_OBJECT
    Q_PROPERTY(TVersionResource VersionResource READ versionResource WRITE setVersionResource)
    Q_PROPERTY(QString VersionResourceKey READ versionResourceKey WRITE setVersionResourceKey)
    Q_PROPERTY(QString InfoPrefix READ infoPrefix WRITE setInfoPrefix)
    Q_PROPERTY(bool ShowInfoPrefix READ showInfoPrefix WRITE setShowInfoPrefix)
    Q_PROPERTY(QString LangCharset READ langCharset WRITE setLangCharset)
    Q_PROPERTY(QString Filename READ filename WRITE setFilename)
    Q_PROPERTY(QString InfoString READ infoString)

public:
    enum TVersionResource {
        vrCompanyName,
        vrFileDescription,
        vrFileVersion,
        vrInternalName,
        vrLegalCopyright,
        vrOriginalFilename,
        vrProductName,
        vrProductVersion,
        vrComments,
        vrFlags,
    };
    Q_ENUM(TVersionResource)

    // LangCharset's value that means: take it from the file's translation table.
    static inline const QString kAutomatic = QStringLiteral("-1");

    // Reads the program's own record and, for a Filename, the platform's.
    explicit TVersionLabel(QWidget* parent = nullptr);
    // Reads through `source`, which must outlive the label.
    explicit TVersionLabel(const VersionInfoSource& source, QWidget* parent = nullptr);

    // Key and prefix of a kind, as choosing the kind sets them.
    static QString resourceKey(TVersionResource kind);
    static QString resourcePrefix(TVersionResource kind);

    TVersionResource versionResource() const { return m_kind; }
    // Sets the key and the prefix of the kind.
    void setVersionResource(TVersionResource kind);
    QString versionResourceKey() const { return m_key; }
    void setVersionResourceKey(const QString& key);
    QString infoPrefix() const { return m_prefix; }
    void setInfoPrefix(const QString& prefix);
    bool showInfoPrefix() const { return m_showPrefix; }
    void setShowInfoPrefix(bool show);
    QString langCharset() const { return m_langCharset; }
    void setLangCharset(const QString& langCharset);
    QString filename() const { return m_filename; }
    void setFilename(const QString& filename);
    QString infoString() const { return m_infoString; }

private:
    void recompute();
    QString value();

    const VersionInfoSource& m_source;
    TVersionResource m_kind = vrFileVersion;
    QString m_key;
    QString m_prefix;
    bool m_showPrefix = true;
    QString m_langCharset = kAutomatic;
    QString m_filename;
    QString m_infoString;
};

} // namespace tarvinex::ui
