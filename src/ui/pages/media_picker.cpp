/*
 * Wires the four Browse buttons to one handler, run under guarded with each button's target. The
 * handler gives the shared open dialog a sound or GIF filter for that call and turns the chosen
 * file into a value by the group's path mode. It writes that value into the matching option or,
 * for an item image, into the Structure page's image field.
 */
#include "ui/pages/media_picker.h"

#include "model/item_text.h"
#include "model/options.h"
#include "ui/common/dialog_service.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/guarded.h"
#include "ui/common/qt_text.h"
#include "ui/pages/additional_page.h"
#include "ui/pages/generic_page.h"
#include "ui/pages/structure_page.h"
#include "ui/pages/tree_editor.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace tarvinex::ui {

namespace {

const QString kImageFilter = QStringLiteral("GIF Images (*.gif)|*.GIF");
const QString kSoundFilter =
    QStringLiteral("AU Soundfiles (*.au)|*.AU|WAV Soundfiles (*.wav)|*.WAV");

// Only the two sound targets count as sound; every other target picks an image.
bool isSound(MediaTarget target) {
    return target == MediaTarget::MouseOverSound || target == MediaTarget::ClickSound;
}

} // namespace

MediaPicker::MediaPicker(GeneratorOptions& options, DialogService& dialogs, QWidget* window,
                         FileDialogs& files, GenericPage& generic, AdditionalPage& additional,
                         StructurePage& structure, TreeEditor& treeEditor)
    : m_options(options), m_dialogs(dialogs), m_window(window), m_files(files),
      m_structure(structure), m_treeEditor(treeEditor) {
    // The Generic and Additional pages are used here only for their buttons and are not kept.
    connectButton(generic.mouseOverSound(), MediaTarget::MouseOverSound);
    connectButton(generic.clickSound(), MediaTarget::ClickSound);
    connectButton(additional.getBkgImage(), MediaTarget::BackgroundImage);
    connectButton(structure.getImageButton(), MediaTarget::ItemImage);
}

void MediaPicker::connectButton(QToolButton* button, MediaTarget target) {
    QObject::connect(button, &QToolButton::clicked, m_window, [this, target] {
        guarded(m_dialogs, m_window, [&] { MouseOverSoundClick(target); });
    });
}

void MediaPicker::MouseOverSoundClick(MediaTarget target) {
    const bool sound = isSound(target);
    FileDialogState& dialog = m_files.open();
    dialog.filter = sound ? kSoundFilter : kImageFilter;
    // Emptied after every use, chosen or cancelled, also after an error.
    const auto clearFilter = qScopeGuard([&dialog] { dialog.filter.clear(); });
    if (!m_dialogs.runFileDialog(m_window, dialog))
        return;

    const std::string chosen = localPath(dialog.fileName);
    // Sound targets follow the sound path mode and the rest follow the image mode. For a pick of
    // "/media/click.au", FileNameOnly gives "click.au". DefaultPath puts DefaultSNDpath's text
    // straight before "click.au", adding no separator here. FullPath and None keep the chosen
    // file's folder part.
    const ImagePathMode mode = sound ? m_options.soundPathMode() : m_options.imagePathMode();
    std::string prefix;
    switch (mode) {
    case ImagePathMode::FileNameOnly:
        break;
    case ImagePathMode::DefaultPath:
        prefix = m_options.text(sound ? Opt::DefaultSNDpath : Opt::DefaultIMGpath);
        break;
    case ImagePathMode::FullPath:
    case ImagePathMode::None:
        prefix = std::string(folderPart(chosen));
        break;
    }
    const std::string value = prefix + std::string(fileNamePart(chosen));

    switch (target) {
    case MediaTarget::MouseOverSound:
        m_options.setText(Opt::UseSoundfilename, value);
        break;
    case MediaTarget::ClickSound:
        m_options.setText(Opt::UseSoundclick, value);
        break;
    case MediaTarget::BackgroundImage:
        m_options.setText(Opt::Background, value);
        break;
    // If the field already holds this path, setText changes nothing, so picking the same file
    // again calls ItemChange directly to compose the node again.
    case MediaTarget::ItemImage: {
        QLineEdit* image = m_structure.itemImage();
        const QString text = toQt(value);
        if (image->text() != text)
            image->setText(text); // runs ItemChange itself
        else
            m_treeEditor.ItemChange(ItemField::Image);
        break;
    }
    }
}

} // namespace tarvinex::ui
