#include "store/saved_settings.h"

#include "io/text_file.h"
#include "model/options.h"
#include "store/code_files.h"
#include "store/settings_store.h"
#include "store/tree_file.h"

namespace tarvinex {

namespace {

// clang-format off
constexpr Opt kSavedBools[] = {
    Opt::isHorizontal, Opt::isVertical, Opt::AlignLeft, Opt::AlignCenter, Opt::AlignRight,
    Opt::ExternalFile, Opt::ShadowCheck, Opt::NoNag, Opt::popupOver, Opt::DefLang1, Opt::DefLang2,
    Opt::Border3D, Opt::UseArrows, Opt::UseSound, Opt::PercentToggle, Opt::PercentToggle2,
    Opt::ItalicButton, Opt::BoldButton, Opt::EnableHints, Opt::ShowLink, Opt::ShowText,
    Opt::IncludeBasicHTML, Opt::IMGUseFile, Opt::IMGUseFilePath, Opt::IMGUseThisPath,
    Opt::SNDUseFile, Opt::SNDUseFilePath, Opt::SNDUseThisPath, Opt::MayScript, Opt::UseCodebase,
    Opt::Arrow3D, Opt::ArrowSolid, Opt::SubUsesSame, Opt::AutoLoadSettings, Opt::AutoLoadProject,
    Opt::AutoSaveSettings, Opt::AutoSaveProject, Opt::IncludeMenuScript,
};
constexpr Opt kLoadedBools[] = {
    Opt::NoNag, Opt::isHorizontal, Opt::isVertical, Opt::AlignLeft, Opt::AlignCenter,
    Opt::AlignRight, Opt::popupOver, Opt::DefLang1, Opt::DefLang2, Opt::Border3D, Opt::UseArrows,
    Opt::UseSound, Opt::PercentToggle, Opt::PercentToggle2, Opt::ItalicButton, Opt::BoldButton,
    Opt::EnableHints, Opt::ShowLink, Opt::ShowText, Opt::IncludeBasicHTML, Opt::IMGUseFile,
    Opt::IMGUseFilePath, Opt::IMGUseThisPath, Opt::SNDUseFile, Opt::SNDUseFilePath,
    Opt::SNDUseThisPath, Opt::MayScript, Opt::UseCodebase, Opt::Arrow3D, Opt::ArrowSolid,
    Opt::SubUsesSame, Opt::AutoLoadSettings, Opt::AutoLoadProject, Opt::AutoSaveSettings,
    Opt::AutoSaveProject, Opt::ExternalFile, Opt::ShadowCheck, Opt::IncludeMenuScript,
};
constexpr Opt kSpinners[] = {Opt::WidthUpDown, Opt::HeightUpDown, Opt::FontSizeUpdown};
constexpr Opt kLists[] = {Opt::ButtonType, Opt::DefaultTarget};
constexpr Opt kSavedStrings[] = {
    Opt::BgColor, Opt::BgColorHigh, Opt::FontColor, Opt::FontColorHigh, Opt::ShadowColor,
    Opt::ShadowHighColor, Opt::FontName, Opt::UseSoundfilename, Opt::StatusString,
    Opt::DefaultIMGpath, Opt::DefaultSNDpath, Opt::AppletCode, Opt::AppletArchive,
    Opt::AppletName, Opt::AppletCodebase, Opt::UseSoundclick, Opt::ExternalFilename,
    Opt::Background,
};
constexpr Opt kLoadedStrings[] = {
    Opt::ShadowColor, Opt::ShadowHighColor, Opt::BgColor, Opt::BgColorHigh, Opt::FontColor,
    Opt::FontColorHigh, Opt::FontName, Opt::UseSoundfilename, Opt::StatusString,
    Opt::DefaultIMGpath, Opt::DefaultSNDpath, Opt::AppletCode, Opt::AppletArchive,
    Opt::AppletName, Opt::AppletCodebase, Opt::UseSoundclick, Opt::ExternalFilename,
    Opt::Background,
};
constexpr Opt kFragments[] = {Opt::PreAppletLines, Opt::PostAppletLines, Opt::ParamLines};
// clang-format on

std::string_view storedName(Opt id) {
    return GeneratorOptions::info(id).storedName;
}

std::string fragmentPath(const std::string& programDir, Opt id) {
    return programDir + std::string(GeneratorOptions::info(id).storedName);
}

} // namespace

void saveAllSettings(const SettingsStore& store, GeneratorOptions& options,
                     std::string_view rememberedTreeFile, const std::string& programDir) {
    {
        // One transaction: one lock, one read, one rewrite of the store.
        SettingsKey key(store, kApplicationKey);
        key.beginBatch();
        for (Opt id : kSavedBools)
            key.writeBool(storedName(id), options.isOn(id));
        for (Opt id : kSpinners) {
            options.settleSpinner(id);
            key.writeInteger(storedName(id), options.position(id));
        }
        for (Opt id : kLists)
            key.writeInteger(storedName(id), options.index(id));
        for (Opt id : kSavedStrings)
            key.writeString(storedName(id), options.text(id));
        key.writeString(kRememberedTreeValue, rememberedTreeFile);
        key.commitBatch();
    }
    for (Opt id : kFragments)
        writeFragmentFile(options.text(id), fragmentPath(programDir, id));
}

void loadAllSettings(const SettingsStore& store, GeneratorOptions& options, MenuTree& tree,
                     std::string& rememberedTreeFile, const std::string& programDir) {
    {
        // The store is read once; each value is set before the next is read.
        const SettingsKey key(store, kApplicationKey);
        for (Opt id : kLoadedBools)
            options.setOn(id, key.readBool(storedName(id)));
        for (Opt id : kSpinners)
            options.setPosition(id, key.readInteger(storedName(id)));
        for (Opt id : kLists)
            options.setIndex(id, key.readInteger(storedName(id)));
        for (Opt id : kLoadedStrings)
            options.setText(id, key.readString(storedName(id)));
        rememberedTreeFile = key.readString(kRememberedTreeValue);
    }
    if (options.isOn(Opt::AutoLoadProject) && !rememberedTreeFile.empty() &&
        regularFileExists(rememberedTreeFile))
        readTreeFile(tree, rememberedTreeFile);

    for (Opt id : kFragments) {
        const std::string path = fragmentPath(programDir, id);
        if (regularFileExists(path))
            options.setText(id, readFragmentFile(path));
    }
}

} // namespace tarvinex
