/*
 * Builds a version label's text by reading a record through a VersionInfoSource on every
 * recompute. Each setter stores its value and, only when it changed, calls recompute().
 * recompute() asks value() for the text and sets the caption with or without the prefix. value()
 * checks the record step by step and returns the first bracketed message that applies. Choosing a
 * kind also replaces the key and prefix from a fixed table.
 */
#include "ui/controls/version_label.h"

#include "ui/controls/version_record.h"

#include <array>
#include <utility>

namespace tarvinex::ui {

namespace {

// Holds a kind's string-table key and its default prefix. kKinds is indexed by the enumerator, so
// its rows must stay in the enum's order.
struct KindRow {
    const char* key;
    const char* prefix;
};

// By TVersionResource.
constexpr std::array<KindRow, 10> kKinds{{
    {"CompanyName", "Company Name:"},
    {"FileDescription", "File Description:"},
    {"FileVersion", "File Version:"},
    {"InternalName", "Internal Name:"},
    {"LegalCopyright", "Legal Copyright:"},
    {"OriginalFilename", "Original Filename:"},
    {"ProductName", "Product Name:"},
    {"ProductVersion", "Product Version:"},
    {"Comments", "Comments:"},
    {"Flags", "Flags:"},
}};

// The file flags in the order they are listed, each with the text that lists it.
constexpr std::pair<VersionRecord::Flag, const char*> kFlagTexts[] = {
    {VersionRecord::Debug, ", Debug Build"},
    {VersionRecord::PreRelease, ", Pre-Release Build"},
    {VersionRecord::Patched, ", Patched Build"},
    {VersionRecord::PrivateBuild, ", Private Build"},
    {VersionRecord::InfoInferred, ", InfoInferred"},
    {VersionRecord::SpecialBuild, ", Special Build"},
};

// Lists the set flags in table order. For example, 0x05 gives ", Debug Build, Patched Build", and
// dropping the leading comma and space leaves "Debug Build, Patched Build". No flags, or a fixed
// part under 2 bytes, gives an empty value.
std::string flagsValue(const VersionRecord::Fixed& fixed) {
    if (fixed.size < 2)
        return {};
    std::string text;
    for (const auto& [flag, flagText] : kFlagTexts) {
        if (fixed.fileFlags & flag)
            text += flagText;
    }
    if (text.starts_with(','))
        text.erase(0, 2);
    return text;
}

const ProgramVersionSource& programSource() {
    // Built on first use and kept until exit, so it outlives every label that reads through it.
    static const ProgramVersionSource source;
    return source;
}

} // namespace

TVersionLabel::TVersionLabel(QWidget* parent) : TVersionLabel(programSource(), parent) {}

// m_kind is declared before m_key and m_prefix, so its default vrFileVersion is already set when
// they are initialised. The key therefore starts as "FileVersion" and the prefix as "File
// Version:".
TVersionLabel::TVersionLabel(const VersionInfoSource& source, QWidget* parent)
    : AutoSizeLabel(parent), m_source(source), m_key(resourceKey(m_kind)),
      m_prefix(resourcePrefix(m_kind)) {
    recompute();
}

QString TVersionLabel::resourceKey(TVersionResource kind) {
    // std::array::at throws std::out_of_range for a value outside the ten kinds.
    return QString::fromLatin1(kKinds.at(kind).key);
}

QString TVersionLabel::resourcePrefix(TVersionResource kind) {
    return QString::fromLatin1(kKinds.at(kind).prefix);
}

void TVersionLabel::setVersionResource(TVersionResource kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    // A key or prefix set by hand is overwritten whenever the kind changes.
    m_key = resourceKey(kind);
    m_prefix = resourcePrefix(kind);
    recompute();
}

void TVersionLabel::setVersionResourceKey(const QString& key) {
    if (key == m_key)
        return;
    m_key = key;
    recompute();
}

void TVersionLabel::setInfoPrefix(const QString& prefix) {
    if (prefix == m_prefix)
        return;
    m_prefix = prefix;
    recompute();
}

void TVersionLabel::setShowInfoPrefix(bool show) {
    if (show == m_showPrefix)
        return;
    m_showPrefix = show;
    recompute();
}

void TVersionLabel::setLangCharset(const QString& langCharset) {
    if (langCharset == m_langCharset)
        return;
    m_langCharset = langCharset;
    recompute();
}

void TVersionLabel::setFilename(const QString& filename) {
    if (filename == m_filename)
        return;
    m_filename = filename;
    recompute();
}

void TVersionLabel::recompute() {
    const QString value = this->value();
    m_infoString = m_showPrefix ? m_prefix + QLatin1Char(' ') + value : value;
    setCaption(m_infoString);
}

QString TVersionLabel::value() {
    const std::optional<VersionRecord> record = m_source.read(m_filename.toStdString());
    if (!record)
        return QStringLiteral("< No Data Available >");
    if (!record->readable)
        return QStringLiteral("< Error retrieving version info >");

    // Flags are read from the fixed part whatever the key or language says.
    if (m_kind == vrFlags) {
        if (!record->fixed)
            return QStringLiteral("< Error retrieving fixed version info >");
        return QString::fromStdString(flagsValue(*record->fixed));
    }

    // Once resolved, langCharset() returns the key, such as "040904E4", instead of kAutomatic. A
    // later Filename is then looked up under that same key.
    if (m_langCharset == kAutomatic) {
        if (record->translations.empty())
            return QStringLiteral("< Error retrieving translation info >");
        // Kept for later recomputations.
        m_langCharset = QString::fromStdString(translationKey(record->translations.front()));
    }
    const auto table = record->strings.find(m_langCharset.toStdString());
    if (table == record->strings.end())
        return QStringLiteral("< Error retrieving string version info >");
    const auto entry = table->second.find(m_key.toStdString());
    if (entry == table->second.end())
        return QStringLiteral("< Error retrieving string version info >");
    // A key that is present but empty is told apart from a missing one.
    if (entry->second.empty())
        return QStringLiteral("< No Version Info >");
    return QString::fromStdString(entry->second);
}

} // namespace tarvinex::ui
