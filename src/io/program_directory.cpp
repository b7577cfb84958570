#include "io/program_directory.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvinex {

namespace {

constexpr const char* kDataFolderName = "Kelvaro Tarvinex";
// The build sets this from the install folders, normally "../share/tarvinex/helpfiles/".
constexpr const char* kInstalledHelp = TARVINEX_INSTALLED_HELP;
constexpr const char* kBesideHelp = "helpfiles/";

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/usr/local/bin/../share/x/" -> "/usr/local/share/x/". The executable's folder comes from the
// kernel with every link resolved, so taking ".." by name is taking it on disk.
std::string normalFolder(const std::string& folder) {
    std::string normal = std::filesystem::path(folder).lexically_normal().string();
    if (normal.empty() || normal.back() != '/')
        normal += '/';
    return normal;
}

std::string homeFolder(const EnvironmentLookup& env) {
    std::string home = env("HOME");
    if (home.empty()) {
        const passwd* pw = ::getpwuid(::geteuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    return home;
}

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not an absolute path (a relative
// one is to be ignored).
std::string userDataFolder(const EnvironmentLookup& env) {
    std::string base = env("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/')
        base = homeFolder(env) + "/.local/share";
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/" + kDataFolderName + "/";
}

// Creates the folder and its missing parents, each with mode 0700; existing ones stay as they
// are. Failures are left for the first write into the folder to report.
void makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

} // namespace

std::string programDirectory() {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return "./";
    const std::string exe(buffer.data(), static_cast<std::size_t>(n));
    return exe.substr(0, exe.find_last_of('/') + 1);
}

ProgramFolders programFoldersFor(const std::string& exeDir, const EnvironmentLookup& env) {
    ProgramFolders folders;
    const std::string installedHelp = normalFolder(exeDir + kInstalledHelp);
    const bool installed = isFolder(installedHelp);
    folders.help = installed ? installedHelp : exeDir + kBesideHelp;
    if (!installed && folderWritable(exeDir)) {
        folders.data = exeDir;
        folders.documents = exeDir;
    } else {
        folders.data = userDataFolder(env);
        makeFolders(folders.data);
        folders.documents = homeFolder(env);
        if (folders.documents.back() != '/')
            folders.documents += '/';
    }
    return folders;
}

ProgramFolders programFolders() {
    return programFoldersFor(programDirectory(), [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
}

} // namespace tarvinex
