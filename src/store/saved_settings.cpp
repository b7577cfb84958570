#include "store/saved_settings.h"

#include "codegen/code_files.h"
#include "model/options.h"
#include "store/settings_store.h"
#include "store/text_file.h"
#include "store/tree_file.h"

#include <climits>
#include <unistd.h>
#include <vector>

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

void saveAllSettings(const SettingsStore& store, const GeneratorOptions& options,
                     std::string_view rememberedTreeFile, const std::string& programDir) {
    const std::string_view key = kApplicationKey;
    for (Opt id : kSavedBools)
        store.writeBool(key, storedName(id), options.isOn(id));
    for (Opt id : kSpinners)
        store.writeInteger(key, storedName(id), options.position(id));
    for (Opt id : kLists)
        store.writeInteger(key, storedName(id), options.index(id));
    for (Opt id : kSavedStrings)
        store.writeString(key, storedName(id), options.text(id));
    store.writeString(key, kRememberedTreeValue, rememberedTreeFile);
    for (Opt id : kFragments)
        writeFragmentFile(options.text(id), fragmentPath(programDir, id));
}

void loadAllSettings(const SettingsStore& store, GeneratorOptions& options, MenuTree& tree,
                     std::string& rememberedTreeFile, const std::string& programDir) {
    const std::string_view key = kApplicationKey;
    for (Opt id : kLoadedBools)
        options.setOn(id, store.readBool(key, storedName(id)));
    for (Opt id : kSpinners)
        options.setPosition(id, store.readInteger(key, storedName(id)));
    for (Opt id : kLists)
        options.setIndex(id, store.readInteger(key, storedName(id)));
    for (Opt id : kLoadedStrings)
        options.setText(id, store.readString(key, storedName(id)));

    rememberedTreeFile = store.readString(key, kRememberedTreeValue);
    if (options.isOn(Opt::AutoLoadProject) && !rememberedTreeFile.empty() &&
        regularFileExists(rememberedTreeFile))
        readTreeFile(tree, rememberedTreeFile);

    for (Opt id : kFragments) {
        const std::string path = fragmentPath(programDir, id);
        if (regularFileExists(path))
            options.setText(id, readFragmentFile(path));
    }
}

std::string programDirectory() {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return "./";
    const std::string exe(buffer.data(), static_cast<std::size_t>(n));
    return exe.substr(0, exe.find_last_of('/') + 1);
}

} // namespace tarvinex
