#include "ui/pages/media_picker.h"

#include "model/item_text.h"
#include "model/options.h"
#include "ui/common/dialog_service.h"
#include "ui/pages/additional_page.h"
#include "ui/pages/generic_page.h"
#include "ui/tree/structure_page.h"
#include "ui/common/qt_text.h"

#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace tarvinex::ui {

namespace {

const QString kImageFilter = QStringLiteral("GIF Images (*.gif)|*.GIF");
const QString kSoundFilter =
    QStringLiteral("AU Soundfiles (*.au)|*.AU|WAV Soundfiles (*.wav)|*.WAV");

} // namespace

MediaPicker::MediaPicker(GeneratorOptions& options, DialogService& dialogs, QWidget* window,
                         FileDialogState& openDialog, GenericPage& generic,
                         AdditionalPage& additional, StructurePage& structure,
                         std::function<void(QObject*)> itemChange)
    : m_options(options), m_dialogs(dialogs), m_window(window), m_openDialog(openDialog),
      m_generic(generic), m_additional(additional), m_structure(structure),
      m_itemChange(std::move(itemChange)) {}

void MediaPicker::MouseOverSoundClick(QObject* sender) {
    const bool sound = sender == m_generic.mouseOverSound() || sender == m_generic.clickSound();
    const bool itemImage = sender == m_structure.getImageButton();
    if (!sound && !itemImage && sender != m_additional.getBkgImage())
        return;
    m_openDialog.filter = sound ? kSoundFilter : kImageFilter;
    // Emptied after every use, chosen or cancelled, also after an error.
    const auto clearFilter = qScopeGuard([this] { m_openDialog.filter.clear(); });
    if (!m_dialogs.runFileDialog(m_window, m_openDialog))
        return;

    const std::string chosen = localPath(m_openDialog.fileName);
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

    if (sender == m_generic.mouseOverSound()) {
        m_options.setText(Opt::UseSoundfilename, value);
    } else if (sender == m_generic.clickSound()) {
        m_options.setText(Opt::UseSoundclick, value);
    } else if (sender == m_additional.getBkgImage()) {
        m_options.setText(Opt::Background, value);
    } else {
        QLineEdit* image = m_structure.itemImage();
        const QString text = toQt(value);
        if (image->text() != text)
            image->setText(text); // runs ItemChange itself
        else
            m_itemChange(image);
    }
}

} // namespace tarvinex::ui
