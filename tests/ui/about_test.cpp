// The version label, the web-address label and the About panel that shows them, driven through
// their seams: version records from a scripted source, a browser that only records.
#include "test_support.h"
#include "ui/common/app_title.h"
#include "ui/common/page_frame.h"
#include "ui/controls/desktop_browser.h"
#include "ui/controls/url_label.h"
#include "ui/controls/version_label.h"
#include "ui/controls/version_record.h"

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>

using tarvinex::ui::DesktopBrowser;
using tarvinex::ui::TURLLabel;
using tarvinex::ui::TVersionLabel;
using tarvinex::ui::VersionInfoSource;
using tarvinex::ui::VersionRecord;

// Registering VersionRecord as a metatype lets it be a QTest data column, which errorTexts_data
// relies on.
Q_DECLARE_METATYPE(VersionRecord)

namespace {

// Hands out one record (or none) for any file name, and records the names asked for.
struct FakeVersionSource : VersionInfoSource {
    // Returned unchanged for every file name; an empty optional plays the part of a file that has
    // no version record at all.
    std::optional<VersionRecord> record;
    // Mutable because read is const; tests inspect it to see which names the label asked for, such
    // as the empty name used for the running program.
    mutable std::vector<std::string> asked;

    std::optional<VersionRecord> read(const std::string& filename) const override {
        asked.push_back(filename);
        return record;
    }
};

// A record in Dutch (0413) with one string.
VersionRecord dutchRecord() {
    VersionRecord r;
    // Language 0x0413 with code page 1252; the string table is keyed by both as eight hex digits,
    // 1252 being 04E4, which gives "041304E4".
    r.translations = {{0x0413, 1252}};
    r.strings["041304E4"] = {{"FileVersion", "2.1.0.7"}};
    return r;
}

// Browser seam: handler is the answer hasHtmlHandler gives, checks counts how often a label asked,
// and opened collects every address a label opened.
struct FakeBrowser : DesktopBrowser {
    bool handler = false;
    int checks = 0;
    QStringList opened;

    bool hasHtmlHandler() override {
        ++checks;
        return handler;
    }
    void open(const QString& url) override { opened << url; }
};

// Sets the browser new labels use, for as long as it lives.
struct StandardBrowser {
    // The destructor clears the registration again, so no label created after this scope ends can
    // reach a browser that no longer exists.
    explicit StandardBrowser(DesktopBrowser& browser) { DesktopBrowser::setStandard(&browser); }
    ~StandardBrowser() { DesktopBrowser::setStandard(nullptr); }
};

void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    // Clicks at the widget's centre with no keyboard modifiers, so the press lands inside the
    // label's own rectangle.
    QTest::mouseClick(w, button, {}, w->rect().center());
}

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every kind on the program's own record: its key, its prefix and the value shown.
    void kindsOfTheProgramRecord_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("value");
        const struct {
            TVersionLabel::TVersionResource kind;
            const char *key, *prefix, *value;
        } rows[] = {
            {TVersionLabel::vrCompanyName, "CompanyName", "Company Name:", "Kelvaro"},
            {TVersionLabel::vrFileDescription, "FileDescription",
             "File Description:", "HTML applet code generator for Java applet apPopupmenu"},
            {TVersionLabel::vrFileVersion, "FileVersion", "File Version:", "0.9.99.39"},
            {TVersionLabel::vrInternalName, "InternalName", "Internal Name:", "tarvinex"},
            {TVersionLabel::vrLegalCopyright, "LegalCopyright",
             "Legal Copyright:", "Copyright (C) 2002 Tomas Kelvaro"},
            {TVersionLabel::vrOriginalFilename, "OriginalFilename",
             "Original Filename:", "tarvinex"},
            {TVersionLabel::vrProductName, "ProductName", "Product Name:", "Tarvinex"},
            {TVersionLabel::vrProductVersion, "ProductVersion", "Product Version:", "1.0.0.0"},
            {TVersionLabel::vrComments, "Comments",
             "Comments:", "Code generator for Java applet apPopupmenu"},
            // A Debug build carries the debug flag, any other build none.
            {TVersionLabel::vrFlags, "Flags", "Flags:", TARVINEX_DEBUG_BUILD ? "Debug Build" : ""},
        };
        // Each row is named after its key; the kind travels as an int because that is the column's
        // type, and the test turns it back into the enum.
        for (const auto& r : rows)
            QTest::newRow(r.key) << int{r.kind} << QString::fromLatin1(r.key)
                                 << QString::fromLatin1(r.prefix) << QString::fromLatin1(r.value);
    }
    void kindsOfTheProgramRecord() {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, prefix);
        QFETCH(QString, value);
        // Built without a source, the label reads the running program's own record, which is where
        // the expected values in the table come from.
        TVersionLabel label;
        label.setVersionResource(TVersionLabel::TVersionResource(kind));
        QCOMPARE(label.versionResourceKey(), key);
        QCOMPARE(label.infoPrefix(), prefix);
        // The info string is the prefix, one space, then the value; for a build without the debug
        // flag the flags row therefore ends in "Flags: " with a trailing space.
        QCOMPARE(label.infoString(), prefix + u' ' + value);
        QCOMPARE(label.text(), label.infoString());
        // Other kinds have version strings only under the record's own language.
        if (kind != TVersionLabel::vrFlags)
            QCOMPARE(label.langCharset(), QStringLiteral("040904E4"));
    }

    void newVersionLabel() {
        FakeVersionSource source;
        source.record = dutchRecord();
        // The constructor already reads from the source, so the defaults below can be checked
        // against text produced without any setter being called.
        TVersionLabel label(source);
        QCOMPARE(label.versionResource(), TVersionLabel::vrFileVersion);
        QVERIFY(label.showInfoPrefix());
        QVERIFY(label.filename().isEmpty());
        // Exactly one read happened, for the empty file name, which stands for the running
        // program.
        QCOMPARE(source.asked, std::vector<std::string>{""});
        QCOMPARE(label.infoString(), QStringLiteral("File Version: 2.1.0.7"));
        QVERIFY(!label.wordWrap());
        // Without word wrap the label is resized to its size hint, so its width follows its text.
        QCOMPARE(label.width(), label.sizeHint().width());
    }

    // Each way the information can be missing or unreadable, with the prefix like a value.
    void errorTexts_data() {
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<VersionRecord>("record");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("langCharset");
        QTest::addColumn<QString>("text");
        // Kinds travel as ints; the automatic language is the string "-1", which the label
        // resolves from the record's first translation.
        const int version = TVersionLabel::vrFileVersion;
        const int flags = TVersionLabel::vrFlags;
        const QString automatic = QStringLiteral("-1");

        QTest::newRow("no record") << false << VersionRecord{} << version << automatic
                                   << QStringLiteral("File Version: < No Data Available >");
        QTest::newRow("no record, flags") << false << VersionRecord{} << flags << automatic
                                          << QStringLiteral("Flags: < No Data Available >");
        // A record that exists but whose block cannot be read gives a different message from a
        // missing record, for string kinds and flags alike.
        VersionRecord unreadable = dutchRecord();
        unreadable.readable = false;
        QTest::newRow("block unreadable")
            << true << unreadable << version << automatic
            << QStringLiteral("File Version: < Error retrieving version info >");
        QTest::newRow("block unreadable, flags")
            << true << unreadable << flags << automatic
            << QStringLiteral("Flags: < Error retrieving version info >");
        VersionRecord noFixed = dutchRecord();
        // Without the fixed part only the flags kind fails; the next row shows that string kinds
        // are still found.
        noFixed.fixed.reset();
        QTest::newRow("no fixed part")
            << true << noFixed << flags << automatic
            << QStringLiteral("Flags: < Error retrieving fixed version info >");
        QTest::newRow("no fixed part, strings still read")
            << true << noFixed << version << automatic << QStringLiteral("File Version: 2.1.0.7");
        VersionRecord shortFixed = dutchRecord();
        // The row expects "Flags: " with nothing after it: even with the Debug bit set here, no
        // flag is listed and no error text is shown.
        shortFixed.fixed = VersionRecord::Fixed{VersionRecord::Debug, 1};
        QTest::newRow("fixed part too short")
            << true << shortFixed << flags << automatic << QStringLiteral("Flags: ");
        VersionRecord noTranslation = dutchRecord();
        // With no translation the automatic language cannot be resolved, yet an explicitly given
        // language still finds the strings.
        noTranslation.translations.clear();
        QTest::newRow("no translation")
            << true << noTranslation << version << automatic
            << QStringLiteral("File Version: < Error retrieving translation info >");
        QTest::newRow("no translation, language given")
            << true << noTranslation << version << QStringLiteral("041304E4")
            << QStringLiteral("File Version: 2.1.0.7");
        // Asks for "040904E4" while the record only has strings under "041304E4", so the lookup of
        // the table itself fails.
        QTest::newRow("no strings in that language")
            << true << dutchRecord() << version << QStringLiteral("040904E4")
            << QStringLiteral("File Version: < Error retrieving string version info >");
        // The Dutch table holds only FileVersion, so the ProductName key is missing and the same
        // string-lookup message appears under its own prefix.
        QTest::newRow("no such string")
            << true << dutchRecord() << int{TVersionLabel::vrProductName} << automatic
            << QStringLiteral("Product Name: < Error retrieving string version info >");
        VersionRecord emptyString = dutchRecord();
        // A key that is present but empty has its own message, different from a missing key.
        emptyString.strings["041304E4"]["FileVersion"] = "";
        QTest::newRow("empty string") << true << emptyString << version << automatic
                                      << QStringLiteral("File Version: < No Version Info >");
    }
    void errorTexts() {
        QFETCH(bool, hasRecord);
        QFETCH(VersionRecord, record);
        QFETCH(int, kind);
        QFETCH(QString, langCharset);
        QFETCH(QString, text);
        FakeVersionSource source;
        // Without hasRecord the fake keeps its empty optional, so the label sees no record at all.
        if (hasRecord)
            source.record = record;
        TVersionLabel label(source);
        // The language is set before the kind is chosen, so rows with "-1" exercise the automatic
        // lookup against each record.
        label.setLangCharset(langCharset);
        label.setVersionResource(TVersionLabel::TVersionResource(kind));
        QCOMPARE(label.infoString(), text);
        QCOMPARE(label.text(), text);
    }

    // The comma rule: the flags set, in their fixed order, joined by ", ".
    void flags_data() {
        QTest::addColumn<uint>("fileFlags");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0u << QStringLiteral("Flags: ");
        // Debug and Patched are not neighbours in the fixed order, since Pre-Release lies between
        // them, yet the text has exactly one ", " between the two names.
        QTest::newRow("debug, patched") << uint{VersionRecord::Debug | VersionRecord::Patched}
                                        << QStringLiteral("Flags: Debug Build, Patched Build");
        QTest::newRow("pre-release alone")
            << uint{VersionRecord::PreRelease} << QStringLiteral("Flags: Pre-Release Build");
        // 0x3F sets the six low bits, one per name, and the names come out in that fixed order
        // whatever the bit pattern.
        QTest::newRow("all, in order")
            << 0x3Fu
            << QStringLiteral("Flags: Debug Build, Pre-Release Build, Patched Build, "
                              "Private Build, InfoInferred, Special Build");
    }
    void flags() {
        QFETCH(uint, fileFlags);
        QFETCH(QString, text);
        FakeVersionSource source;
        source.record = dutchRecord();
        // The fixed part is built from the flags alone; the rest of the record stays the Dutch
        // one.
        source.record->fixed = VersionRecord::Fixed{fileFlags};
        TVersionLabel label(source);
        label.setVersionResource(TVersionLabel::vrFlags);
        QCOMPARE(label.infoString(), text);
    }

    // "-1" takes the language from the record's first translation and keeps it.
    void langCharsetResolvedAndKept() {
        FakeVersionSource source;
        source.record = dutchRecord();
        // The second translation carries its own FileVersion, 9.9, so the text shows which
        // language the label settled on.
        source.record->translations.push_back({0x0409, 1252});
        source.record->strings["040904E4"] = {{"FileVersion", "9.9"}};
        TVersionLabel label(source);
        QCOMPARE(label.langCharset(), QStringLiteral("041304E4"));
        QCOMPARE(label.infoString(), QStringLiteral("File Version: 2.1.0.7"));

        // Another record under another file name: the kept language still applies.
        std::swap(source.record->translations[0], source.record->translations[1]);
        label.setFilename(QStringLiteral("other.exe"));
        // Setting a file name makes the label read a record for that name.
        QCOMPARE(source.asked.back(), std::string("other.exe"));
        QCOMPARE(label.langCharset(), QStringLiteral("041304E4"));
        QCOMPARE(label.infoString(), QStringLiteral("File Version: 2.1.0.7"));

        // Back to automatic: looked up again.
        label.setLangCharset(TVersionLabel::kAutomatic);
        // Setting automatic again resolves anew from the now-first translation, 0409, and picks up
        // its 9.9.
        QCOMPARE(label.langCharset(), QStringLiteral("040904E4"));
        QCOMPARE(label.infoString(), QStringLiteral("File Version: 9.9"));
    }

    void prefixRule() {
        FakeVersionSource source;
        source.record = dutchRecord();
        TVersionLabel label(source);
        // With the prefix hidden the text is the bare value, and a prefix set meanwhile is only
        // stored until it is shown again.
        label.setShowInfoPrefix(false);
        QCOMPARE(label.infoString(), QStringLiteral("2.1.0.7"));
        QCOMPARE(label.text(), QStringLiteral("2.1.0.7"));
        label.setInfoPrefix(QStringLiteral("Build"));
        QCOMPARE(label.infoString(), QStringLiteral("2.1.0.7"));
        label.setShowInfoPrefix(true);
        QCOMPARE(label.infoString(), QStringLiteral("Build 2.1.0.7"));

        // A kind brings its own key and prefix; a key of one's own is looked up as it stands.
        label.setVersionResource(TVersionLabel::vrComments);
        QCOMPARE(label.infoString(),
                 QStringLiteral("Comments: < Error retrieving string version info >"));
        // A key set by hand replaces the kind's key, but the prefix stays the one the kind
        // brought.
        label.setVersionResourceKey(QStringLiteral("FileVersion"));
        QCOMPARE(label.infoString(), QStringLiteral("Comments: 2.1.0.7"));
    }

    // The default source knows only the running program, so any other file name gives the
    // no-record text, with the custom prefix kept.
    void programSourceHasNoRecordForOtherFiles() {
        TVersionLabel label;
        label.setInfoPrefix(QStringLiteral("File build:"));
        QCOMPARE(label.infoString(), QStringLiteral("File build: 0.9.99.39"));
        label.setFilename(QStringLiteral("/usr/bin/env"));
        QCOMPARE(label.infoString(), QStringLiteral("File build: < No Data Available >"));
    }

    // Active exactly when Link, or Auto with a browser; the look and the click follow.
    void urlLabelActiveOrPassive_data() {
        QTest::addColumn<bool>("browser");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("active");
        QTest::newRow("auto, browser") << true << int{TURLLabel::Auto} << true;
        QTest::newRow("auto, no browser") << false << int{TURLLabel::Auto} << false;
        QTest::newRow("link, no browser") << false << int{TURLLabel::Link} << true;
        QTest::newRow("passive, browser") << true << int{TURLLabel::Passive} << false;
    }
    void urlLabelActiveOrPassive() {
        QFETCH(bool, browser);
        QFETCH(int, type);
        QFETCH(bool, active);
        FakeBrowser fake;
        fake.handler = browser;
        QWidget parent;
        // Parented, the label inherits the parent's font and palette, which the test takes as the
        // passive look to compare against.
        auto* label = new TURLLabel(fake, &parent);
        const QFont plain = parent.font();
        const QColor plainColour = parent.palette().color(QPalette::WindowText);
        label->setLabelType(TURLLabel::TURLLabelType(type));
        const QString url = QStringLiteral("https://www.kelvaro.net/?page=1&lang=en");
        label->setUrl(url);
        QCOMPARE(label->text(), url);
        // Neither setLabelType nor setUrl asks the browser again; the single check was made at
        // construction.
        QCOMPARE(fake.checks, 1);

        QCOMPARE(label->isActive(), active);
        QCOMPARE(label->font().underline(), active);
        // Being a link only underlines and recolours the text; the size stays the parent's.
        QCOMPARE(label->font().pixelSize(), plain.pixelSize());
        QCOMPARE(label->palette().color(QPalette::WindowText),
                 active ? QColor(Qt::blue) : plainColour);
        QCOMPARE(label->cursor().shape(), active ? Qt::PointingHandCursor : Qt::ArrowCursor);

        // The label's own click comes first, then the address opens.
        QStringList openedAtClick{QStringLiteral("none yet")};
        // Captures what the browser had opened at the moment clicked fires, which shows whether
        // the signal comes before the address is opened.
        connect(label, &TURLLabel::clicked, label, [&] { openedAtClick = fake.opened; });
        // A right click neither emits clicked nor opens anything, so the sentinel survives.
        click(label, Qt::RightButton);
        QCOMPARE(openedAtClick, QStringList{QStringLiteral("none yet")});
        QVERIFY(fake.opened.isEmpty());
        click(label);
        // The list was empty when the signal fired, so clicked came first; a passive label still
        // emits clicked, only nothing opens.
        QVERIFY(openedAtClick.isEmpty());
        QCOMPARE(fake.opened, active ? QStringList{url} : QStringList{});

        // A link is a Tab stop that Enter and Space open; passive text is neither.
        QCOMPARE(label->focusPolicy(), active ? Qt::TabFocus : Qt::NoFocus);
        QTest::keyClick(label, Qt::Key_Return);
        QTest::keyClick(label, Qt::Key_Space);
        // Return and Space each open the address once more, making three openings with the earlier
        // click when active.
        QCOMPARE(fake.opened.size(), active ? 3 : 0);
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->role(),
                 active ? QAccessible::Link : QAccessible::StaticText);
    }

    void urlLabelLookFollowsType() {
        FakeBrowser fake;
        TURLLabel label(fake);
        QVERIFY(!label.isActive());
        QVERIFY(!label.font().underline());
        // The browser is asked once, at creation: one appearing later changes nothing.
        fake.handler = true;
        // Choosing Auto after creation reuses the answer stored at construction, so the label
        // stays passive although the fake now has a handler.
        label.setLabelType(TURLLabel::Auto);
        QVERIFY(!label.isActive());
        QCOMPARE(fake.checks, 1);

        // Link is active whatever the browser answered, and switching type changes the look at
        // once.
        label.setLabelType(TURLLabel::Link);
        QVERIFY(label.font().underline());
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        label.setLabelType(TURLLabel::Passive);
        QVERIFY(!label.font().underline());
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    }

    // The About panel on page 7, with a browser registered.
    void aboutPanel() {
        FakeBrowser fake;
        fake.handler = true;
        // Registered before the form is built, so the form's address labels are created against
        // the fake and ask it once each.
        StandardBrowser standard(fake);
        FormFixture f;
        auto* about = f.find<QWidget>("AboutGroup");
        // Labels are checked by their right edge because their width follows their text while they
        // stay aligned on the right.
        const auto rightEdge = [](QWidget* w) { return w->x() + w->width(); };

        auto* version = f.find<TVersionLabel>("VersionLabel1");
        QVERIFY(version);
        QCOMPARE(version->parentWidget(), about);
        QCOMPARE(version->versionResource(), TVersionLabel::vrFileVersion);
        QCOMPARE(version->infoString(), QStringLiteral("File build: 0.9.99.39"));
        QCOMPARE(version->text(), version->infoString());
        QCOMPARE(rightEdge(version), 631);
        QCOMPARE(version->y(), 118);
        QCOMPARE(version->height(), 13);
        // Its width follows its text; the right edge stays.
        const int width = version->width();
        // Hiding the prefix shrinks the label, and it moves left so that its right edge stays at
        // 631.
        version->setShowInfoPrefix(false);
        QVERIFY(version->width() < width);
        QCOMPARE(rightEdge(version), 631);
        version->setShowInfoPrefix(true);
        // The window caption embeds the label's info string in parentheses.
        QCOMPARE(tarvinex::ui::mainWindowCaption(version->infoString()),
                 QStringLiteral("Tarvinex - apPopupMenu JAVA applet, HTML tag generator v1.0 "
                                "(File build: 0.9.99.39) - Freeware by Tomas Kelvaro"));

        // Three notes, 16 pixels apart starting at y 136: tops at 136, 152 and 168.
        for (int i = 0; i < 3; ++i) {
            auto* note = about->findChild<QLabel*>(QStringLiteral("AboutNote%1").arg(i + 1));
            QVERIFY(note);
            QVERIFY(!note->text().isEmpty());
            QCOMPARE(note->pos(), QPoint(8, 136 + 16 * i));
        }
        auto* credit = f.find<QLabel>("AppletCredit");
        QCOMPARE(credit->parentWidget(), about);
        QVERIFY(credit->text().contains(QStringLiteral("Hendrik Solvang")));
        QCOMPARE(rightEdge(credit), 541);
        QCOMPARE(credit->y(), 200);

        const QFont windowFont = tarvinex::ui::windowFont();
        const struct {
            const char* name;
            const char* url;
            int top;
            const char* tooltip;
        } addresses[] = {
            {"UrlLabel1", "https://www.kelvaro.net/tarvinex/", 184, "Visit my homepage ..."},
            {"URLLabel2", "www.solvang.net", 200, ""},
        };
        for (const auto& a : addresses) {
            auto* label = f.find<TURLLabel>(a.name);
            QVERIFY(label);
            QCOMPARE(label->parentWidget(), about);
            QCOMPARE(label->labelType(), TURLLabel::Auto);
            QCOMPARE(label->url(), QString::fromLatin1(a.url));
            QCOMPARE(label->text(), label->url());
            QCOMPARE(rightEdge(label), 631);
            QCOMPARE(label->y(), a.top);
            // Hints are off at creation: the homepage's shows all the same.
            QVERIFY(!f.form->hintsShown());
            QCOMPARE(label->toolTip(), QString::fromLatin1(a.tooltip));
            QVERIFY(!label->autoFillBackground());

            QVERIFY(label->isActive());
            // The link font keeps the window font's families but uses an 11-pixel size and an
            // underline.
            QCOMPARE(label->linkFont().families(), windowFont.families());
            QCOMPARE(label->linkFont().pixelSize(), 11);
            QVERIFY(label->linkFont().underline());
            QCOMPARE(label->linkColor(), QColor(Qt::blue));
            QCOMPARE(label->passiveFont(), windowFont);
            QCOMPARE(label->passiveColor(), QGuiApplication::palette().color(QPalette::WindowText));
            // An active label shows its link font rather than the passive one.
            QCOMPARE(label->font(), label->linkFont());

            click(label);
            QCOMPARE(fake.opened.last(), label->url());
        }
        // Two address labels, each asking the browser once at creation, make two checks in all.
        QCOMPARE(fake.checks, 2);
    }

    // The desktop's browser asks xdg-mime for the default program of HTML pages. Here the
    // xdg-mime found on the search path is the test's own, so that the machine's answer does not
    // count: it answers with a program, with nothing, or is not there at all.
    void desktopBrowserAnswersWithoutWaiting_data() {
        QTest::addColumn<QByteArray>("script"); // empty: no xdg-mime
        QTest::addColumn<bool>("found");
        // The script writes its arguments to a file beside itself ending in ".asked", then prints
        // a desktop entry name as the answer.
        QTest::newRow("a default browser")
            << QByteArray("#!/bin/sh\necho \"$@\" > \"$0.asked\"\necho firefox-esr.desktop\n")
            << true;
        QTest::newRow("no default browser")
            << QByteArray("#!/bin/sh\necho \"$@\" > \"$0.asked\"\n") << false;
        // A failing exit status counts as no browser, just like an empty answer.
        QTest::newRow("xdg-mime fails") << QByteArray("#!/bin/sh\nexit 3\n") << false;
        QTest::newRow("no xdg-mime") << QByteArray() << false;
    }
    void desktopBrowserAnswersWithoutWaiting() {
        QFETCH(QByteArray, script);
        QFETCH(bool, found);
        QTemporaryDir bin;
        const QString xdgMime = bin.filePath(QStringLiteral("xdg-mime"));
        // With no script the folder stays empty, so no xdg-mime can be found on the search path.
        if (!script.isEmpty()) {
            QFile file(xdgMime);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(script);
            file.close();
            // Owner execute permission is needed for the script to be run by name.
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // The search path holds the test's folder alone, and comes back however the test ends.
        struct SearchPath {
            // Members are initialised before the constructor body runs, so the old PATH is saved
            // before it is replaced.
            const QByteArray saved = qgetenv("PATH");
            explicit SearchPath(const QString& folder) { qputenv("PATH", folder.toLocal8Bit()); }
            ~SearchPath() { qputenv("PATH", saved); }
        } path(bin.path());

        // The check runs in the background; its answer reaches only callers that still exist.
        tarvinex::ui::XdgDesktopBrowser background;
        QObject alive;
        // A caller deleted before the answer arrives; its callback must never run.
        auto gone = std::make_unique<QObject>();
        int answers = 0;
        // Starts opposite to the expected answer, so an answer that never came fails the
        // comparison.
        bool answer = !found;
        background.whenKnown(&alive, [&](bool f) {
            ++answers;
            answer = f;
        });
        background.whenKnown(gone.get(), [&](bool) { ++answers; });
        gone.reset();
        // No answer arrives synchronously: whenKnown returns before the background check has
        // finished.
        QCOMPARE(answers, 0);
        // Waits up to ten seconds for the live caller's answer to come in through the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 10000);
        QCOMPARE(answer, found);
        // A direct question gets the same answer.
        QCOMPARE(tarvinex::ui::XdgDesktopBrowser().hasHtmlHandler(), found);
        // Only the scripts that echo their arguments leave an ".asked" file behind.
        if (script.contains("asked")) {
            QFile asked(xdgMime + QStringLiteral(".asked"));
            QVERIFY(asked.open(QIODevice::ReadOnly));
            // The question must be exactly "query default text/html", ended by the echo's line
            // break.
            QCOMPARE(asked.readAll(), QByteArray("query default text/html\n"));
        }
    }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
