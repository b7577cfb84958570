/*
 * Builds page 1 with the FormBuilder: groups for the menu's dimensions, button type, orientation,
 * text alignment, arrows, extras and sound, each input bound to an Opt key by the builder call
 * that makes it. The page keeps only the help button and the two sound Browse buttons, and
 * MediaPicker connects the latter. Hints used twice are shared constants. The groups lie in three
 * rows, each row spanning from x 56 to x 697.
 */
#include "ui/pages/generic_page.h"

#include "ui/common/form_builder.h"
#include "ui/common/page_frame.h"
#include "ui/controls/spin_edit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarvinex::ui {

namespace {
// Each hint serves a pair: the percent hint goes to both Use percent boxes, the sound hint to both
// sound fields and the locate hint to both Browse buttons.
const QString kWidthHint = QStringLiteral("Change width of the menu bar");
const QString kHeightHint = QStringLiteral("Change height of the menu bar");
const QString kPercentHint = QStringLiteral("Use percentages instead of pixels for dimensions ...");
const QString kSoundHint = QStringLiteral("Enter the name of the soundfile here ...");
const QString kLocateHint = QStringLiteral("Locate the soundfile ...");
} // namespace

GenericPage::GenericPage(FormBuilder& b, QWidget* page) {
    m_helpButton =
        PageFrame(b, page, Page::Generic, QStringLiteral("Menu Appearance - Generic Settings"))
            .helpButton();

    QGroupBox* dims = b.group(page, QStringLiteral("DimensionsGroup"),
                              QStringLiteral(" Menu dimensions "), {56, 48, 241, 137});
    // The spin's own edit carries the accessible name, and the label beside it receives the spin
    // as its last argument.
    SpinEdit* width = b.spin(dims, Opt::WidthUpDown, {72, 24, 50, 21}, {}, kWidthHint);
    b.label(dims, QStringLiteral("Width"), {16, 24, 52, 21}, Qt::AlignLeft | Qt::AlignVCenter,
            width);
    width->edit()->setAccessibleName(QStringLiteral("Width"));
    b.label(dims, QStringLiteral("px/%"), {128, 24, 40, 21});
    // Both percent boxes read "Use percent", so the prefix of the accessible name tells them
    // apart; the height box does the same.
    b.checkBox(dims, Opt::PercentToggle, QStringLiteral("Use percent"), {72, 48, 120, 17},
               kPercentHint)
        ->setAccessibleName(QStringLiteral("Width: Use percent"));
    // The height row repeats the width row 56 px lower, at y 80, with its own option keys.
    SpinEdit* height = b.spin(dims, Opt::HeightUpDown, {72, 80, 50, 21}, {}, kHeightHint);
    b.label(dims, QStringLiteral("Height"), {16, 80, 52, 21}, Qt::AlignLeft | Qt::AlignVCenter,
            height);
    height->edit()->setAccessibleName(QStringLiteral("Height"));
    b.label(dims, QStringLiteral("px/%"), {128, 80, 40, 21});
    b.checkBox(dims, Opt::PercentToggle2, QStringLiteral("Use percent"), {72, 104, 120, 17},
               kPercentHint)
        ->setAccessibleName(QStringLiteral("Height: Use percent"));

    // Placed right of the dimensions group, which ends at x 297.
    QGroupBox* type = b.group(page, QStringLiteral("TypeGroup"), QStringLiteral(" Buttontype "),
                              {320, 48, 377, 73});
    b.list(type, Opt::ButtonType, {16, 18, 297, 21}, QStringLiteral("Buttontype"),
           QStringLiteral("Select the desired button type here ..."));
    b.checkBox(type, Opt::popupOver, QStringLiteral("Auto menu popup on MouseOver"),
               {16, 46, 190, 17}, QStringLiteral("Enable auto menu popup on mouseover"));
    b.checkBox(type, Opt::Border3D, QStringLiteral("Use 3D border"), {216, 46, 140, 17},
               QStringLiteral("Enable 3D menu's"));

    // Placed under the type group, which ends at y 121. It ends at y 185 (128 + 57), level with
    // the dimensions group (48 + 137).
    QGroupBox* orientation = b.group(page, QStringLiteral("OrientationGroup"),
                                     QStringLiteral(" Menu Orientation "), {320, 128, 377, 57});
    b.radio(orientation, Opt::isHorizontal, QStringLiteral("Horizontal"), {16, 24, 150, 17},
            QStringLiteral("Create a horizontal menu (as used in Windows)"));
    b.radio(orientation, Opt::isVertical, QStringLiteral("Vertical"), {216, 24, 140, 17},
            QStringLiteral("Create a vertical menu"));

    // The second row starts at y 192, and the three alignment radios sit 28 px apart, each bound
    // to its own option key.
    QGroupBox* alignment = b.group(page, QStringLiteral("AlignmentGroup"),
                                   QStringLiteral(" Text alignment "), {56, 192, 193, 121});
    b.radio(alignment, Opt::AlignLeft, QStringLiteral("Left"), {16, 28, 160, 17},
            QStringLiteral("Align menu text to the left"));
    b.radio(alignment, Opt::AlignCenter, QStringLiteral("Center"), {16, 56, 160, 17},
            QStringLiteral("Center menu text"));
    b.radio(alignment, Opt::AlignRight, QStringLiteral("Right"), {16, 84, 160, 17},
            QStringLiteral("Align menu text to the right"));

    // Placed between alignment (which ends at x 249) and extras (which starts at x 472).
    QGroupBox* arrows = b.group(page, QStringLiteral("ArrowsGroup"),
                                QStringLiteral(" Menu Arrows "), {256, 192, 209, 121});
    b.checkBox(arrows, Opt::UseArrows, QStringLiteral("Show arrows"), {16, 28, 180, 17},
               QStringLiteral("Enable menu arrows"));
    b.radio(arrows, Opt::Arrow3D, QStringLiteral("Display 3D arrows"), {16, 60, 180, 17});
    b.radio(arrows, Opt::ArrowSolid, QStringLiteral("Display Solid arrows"), {16, 84, 180, 17});

    // An empty frame. The two controls in its area are only ever stored with the settings.
    QGroupBox* extras = b.group(page, QStringLiteral("ExtrasGroup"), QStringLiteral(" Extra's "),
                                {472, 192, 225, 121});
    // The extras controls are built and bound like the rest, then disabled and hidden below, so
    // the frame shows nothing.
    QCheckBox* external = b.checkBox(extras, Opt::ExternalFile,
                                     QStringLiteral("External menu file"), {16, 28, 180, 17});
    QLineEdit* externalName = b.edit(extras, Opt::ExternalFilename, {16, 52, 180, 21},
                                     QStringLiteral("External menu file name"));
    // Both pointers are cast to QWidget* so that the braced list has one element type.
    for (QWidget* w : {static_cast<QWidget*>(external), static_cast<QWidget*>(externalName)}) {
        w->setEnabled(false);
        w->hide();
    }

    // The sound group spans the full 641 px width in the bottom row, from y 320.
    QGroupBox* sound =
        b.group(page, QStringLiteral("SoundGroup"), QStringLiteral(" Sound "), {56, 320, 641, 113});
    b.label(sound, QStringLiteral("Use this sound file:"), {16, 16, 140, 17});
    // The switch at the group's top right comes first in the Tab order.
    b.checkBox(sound, Opt::UseSound, QStringLiteral("Sound enabled"), {484, 14, 130, 17},
               QStringLiteral("Enable sound clicking"));
    // The MouseOver field is made before its label, which receives it as its last argument.
    QLineEdit* over = b.edit(sound, Opt::UseSoundfilename, {88, 34, 393, 21}, {}, kSoundHint);
    b.label(sound, QStringLiteral("MouseOver"), {16, 34, 68, 21}, Qt::AlignLeft | Qt::AlignVCenter,
            over);
    // Kept for MediaPicker. The Browse buttons line up at x 484, under the Sound enabled box.
    m_mouseOverSound = b.toolButton(sound, QStringLiteral("MouseOverSound"), {484, 34, 73, 21}, {},
                                    QStringLiteral("Browse ..."),
                                    QStringLiteral("Browse for the MouseOver sound"), kLocateHint);
    // The Click row repeats the MouseOver row 26 px lower.
    QLineEdit* click = b.edit(sound, Opt::UseSoundclick, {88, 60, 393, 21}, {}, kSoundHint);
    b.label(sound, QStringLiteral("Click"), {16, 60, 68, 21}, Qt::AlignLeft | Qt::AlignVCenter,
            click);
    m_clickSound = b.toolButton(sound, QStringLiteral("ClickSound"), {484, 60, 73, 21}, {},
                                QStringLiteral("Browse ..."),
                                QStringLiteral("Browse for the Click sound"), kLocateHint);
    // The note fills the group's last line, right-aligned across 625 px.
    b.label(sound,
            QStringLiteral("Note: for the preview applet to show, you will need to either copy the "
                           "images to the application dir or use absolute paths !"),
            {8, 88, 625, 17}, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace tarvinex::ui
