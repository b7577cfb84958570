#include "io/text_file.h"

#include "io/error.h"
#include "io/large_buffer.h"
#include "io/write_access.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvinex {

namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Reads into buffer[0, size) until it is full or the file ends. Returns how many bytes were read,
// or -1 when reading failed.
ssize_t readUpTo(int fd, char* buffer, std::size_t size) {
    std::size_t held = 0;
    while (held < size) {
        const ssize_t n = ::read(fd, buffer + held, size - held);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        held += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(held);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a path comes to once its links are followed, as the system follows them: a relative
// link text counts from the link's folder. A dangling link gives the missing name it points to.
// Empty for a loop (a chain longer than the system itself follows).
std::string followLinks(std::string path) {
    constexpr int kMostLinks = 40;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        // The size lstat gives is only a hint (some file systems say 0): grow until the text fits.
        std::vector<char> text(static_cast<std::size_t>(st.st_size) + 256);
        ssize_t n = 0;
        while ((n = ::readlink(path.c_str(), text.data(), text.size())) ==
               static_cast<ssize_t>(text.size()))
            text.resize(text.size() * 2);
        if (n <= 0)
            return {};
        const std::string link(text.data(), static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : folderOf(path) + link;
    }
    return {};
}

// Makes the file the bytes go to until commit, in folder (ending with "/", or empty for the
// current one) beside the file called name: unnamed where it can be, else a hidden one whose name
// goes to tempPath. Returns its descriptor, or -1 with errno set.
int openTemporary(const std::string& folder, const std::string& name, std::string& tempPath) {
#if defined(O_TMPFILE)
    // An unnamed file, linked in at commit through /proc; without /proc it could not be.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd =
            ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
    }
#endif
    const std::string pattern = folder + "." + name + ".tmp-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0)
        tempPath = path.data();
    return fd;
}

// Opens a file (not a folder) for reading and tells what it is. Throws "Cannot open file <path>".
int openForReading(const std::string& path, struct stat& st) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw Error("Cannot open file " + path);
    return fd.release();
}

} // namespace

std::string readWholeFile(const std::string& path) {
    struct stat st {};
    Fd fd(openForReading(path, st));

    // Read straight into the buffer; it grows only when the file is longer than it said
    // (pipes, files still being written).
    const std::size_t expected = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
    std::string data;
    data.reserve(expected + 4096);
    adviseLargeBuffer(data.data(), data.capacity());
    prefaultBuffer(data.data(), expected);
    data.resize(data.capacity());
    std::size_t used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2);
        const ssize_t n = readUpTo(fd.get(), data.data() + used, data.size() - used);
        if (n < 0)
            throw Error("Cannot open file " + path);
        used += static_cast<std::size_t>(n);
        if (used < data.size())
            break;
    }
    data.resize(used);
    return data;
}

namespace {

// The file behind readFileInPieces: read on in order, and read ahead without moving on.
class PieceSource final : public ReadAhead {
public:
    PieceSource(int fd, const std::string& path, bool seekable, std::size_t pieceSize)
        : m_fd(fd), m_path(path), m_seekable(seekable), m_pieceSize(pieceSize) {}

    // Reads on into buffer[0, size) until it is full or the file ends; returns how many bytes.
    std::size_t readOn(char* buffer, std::size_t size) {
        std::size_t held = 0;
        if (m_keptFrom < m_kept.size()) {
            held = std::min(size, m_kept.size() - m_keptFrom);
            std::memcpy(buffer, m_kept.data() + m_keptFrom, held);
            m_keptFrom += held;
        }
        const ssize_t n = readUpTo(m_fd, buffer + held, size - held);
        if (n < 0)
            fail();
        m_position += static_cast<std::size_t>(n);
        return held + static_cast<std::size_t>(n);
    }

    void read(const std::function<bool(std::string_view)>& look) override {
        if (!m_seekable) {
            keepTheRest();
            for (std::size_t at = m_keptFrom; at < m_kept.size(); at += m_pieceSize) {
                if (!look(std::string_view(m_kept).substr(at, m_pieceSize)))
                    return;
            }
            return;
        }
        std::unique_ptr<char[]> buffer(new char[m_pieceSize]);
        for (std::size_t at = m_position;;) {
            const ssize_t n = ::pread(m_fd, buffer.get(), m_pieceSize, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail();
            if (n == 0 || !look(std::string_view(buffer.get(), static_cast<std::size_t>(n))))
                return;
            at += static_cast<std::size_t>(n);
        }
    }

private:
    [[noreturn]] void fail() const { throw Error("Cannot open file " + m_path); }

    // Reads the rest of a stream into m_kept, where the pieces then take it from.
    void keepTheRest() {
        if (m_keptAll)
            return;
        m_kept.erase(0, m_keptFrom);
        m_keptFrom = 0;
        for (;;) {
            const std::size_t held = m_kept.size();
            m_kept.resize(held + std::max<std::size_t>(m_pieceSize, 4096));
            const ssize_t n = readUpTo(m_fd, m_kept.data() + held, m_kept.size() - held);
            if (n < 0)
                fail();
            m_kept.resize(held + static_cast<std::size_t>(n));
            if (n == 0)
                break;
        }
        m_keptAll = true;
    }

    int m_fd;
    const std::string& m_path;
    bool m_seekable;
    std::size_t m_pieceSize;
    std::size_t m_position = 0; // where reading on goes on, in a regular file
    std::string m_kept;         // a stream's rest, read ahead
    std::size_t m_keptFrom = 0; // how much of m_kept reading on has taken
    bool m_keptAll = false;
};

} // namespace

void readFileInPieces(const std::string& path, const PieceReader& use, std::size_t pieceSize) {
    readFileInPieces(
        path, [&](std::string_view bytes, bool last, ReadAhead&) { return use(bytes, last); },
        pieceSize);
}

void readFileInPieces(const std::string& path, const LookingPieceReader& use,
                      std::size_t pieceSize) {
    struct stat st {};
    Fd fd(openForReading(path, st));
    pieceSize = std::max<std::size_t>(pieceSize, 1);
    PieceSource source(fd.get(), path, S_ISREG(st.st_mode), pieceSize);
    // Not a std::string: filling it with zeros first would fault its pages in one by one.
    std::size_t capacity = pieceSize;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    prefaultBuffer(buffer.get(), capacity);
    std::size_t held = 0;
    for (;;) {
        held += source.readOn(buffer.get() + held, capacity - held);
        const bool last = held < capacity;
        const std::size_t used = use(std::string_view(buffer.get(), held), last, source);
        if (last)
            return;
        if (used == 0) {
            // Not one whole piece of its kind in the buffer: make room for more.
            std::unique_ptr<char[]> larger(new char[capacity * 2]);
            std::memcpy(larger.get(), buffer.get(), held);
            buffer = std::move(larger);
            capacity *= 2;
            continue;
        }
        std::memmove(buffer.get(), buffer.get() + used, held - used);
        held -= used;
    }
}

SafeFileWriter::SafeFileWriter(std::string path, FileAccess access, InPlaceWrite inPlace)
    : m_path(std::move(path)), m_target(followLinks(m_path)) {
    if (m_target.empty())
        fail();
    struct stat existing {};
    const bool replacing = ::stat(m_target.c_str(), &existing) == 0;
    // A file the user may not write is not replaced behind their back, although the rename
    // into a writable folder could do it.
    if (replacing && (S_ISDIR(existing.st_mode) || !fileWritable(m_target)))
        fail();
    m_folder = folderOf(m_target);
    const std::string folder = m_folder.empty() ? std::string(".") : m_folder;

    // The folder is judged by its bits first: the superuser could make files in one made
    // read-only, and is held to the bits like anyone.
    int refusal = EACCES;
    if (folderWritable(folder)) {
        m_fd = openTemporary(m_folder, nameOf(m_target), m_tempPath);
        refusal = errno;
    }
    if (m_fd < 0) {
        // No file can be made beside the target. One that may be written is then written in
        // place; a missing one cannot be made at all.
        const bool refused = refusal == EACCES || refusal == EPERM || refusal == EROFS;
        if (!replacing || !S_ISREG(existing.st_mode) || !refused ||
            inPlace == InPlaceWrite::Refused)
            fail();
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            fail();
        m_inPlace = true;
        return;
    }

    mode_t mode = 0600;
    if (replacing) {
        mode = existing.st_mode & 07777;
        // Only the superuser may give a file away, and others only to a group of theirs; where
        // this is refused the new file keeps this process's user and group, which is no failure.
        [[maybe_unused]] const int ownerKept = ::fchown(m_fd, existing.st_uid, existing.st_gid);
    } else if (access == FileAccess::Usual) {
        mode = 0666 & ~currentUmask();
    }
    // After the owner: giving a file away clears its set-user and set-group bits.
    if (::fchmod(m_fd, mode) != 0)
        fail();
}

SafeFileWriter::~SafeFileWriter() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
}

void SafeFileWriter::fail() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    throw Error("Cannot create file " + m_path);
}

void SafeFileWriter::write(std::string_view bytes) {
    if (m_fd < 0)
        fail();
    if (m_inPlace) {
        m_held.append(bytes);
        return;
    }
    if (!writeAll(m_fd, bytes))
        fail();
    m_written += bytes.size();
#if defined(__linux__)
    // Start writing large files out while the rest is still being made, so that little is left
    // to wait for at commit.
    constexpr std::size_t kWriteOutStep = std::size_t{4} << 20;
    if (m_written - m_handedToDisk >= kWriteOutStep) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_handedToDisk),
                          static_cast<off_t>(m_written - m_handedToDisk), SYNC_FILE_RANGE_WRITE);
        m_handedToDisk = m_written;
    }
#endif
}

void SafeFileWriter::commit() {
    if (m_fd < 0)
        fail();
    if (m_inPlace) {
        commitInPlace();
        return;
    }
    if (::fsync(m_fd) != 0)
        fail();
    if (m_tempPath.empty()) {
        // Give the unnamed file a hidden name beside the target, then rename it over the target.
        const std::string source = "/proc/self/fd/" + std::to_string(m_fd);
        const std::string base = nameOf(m_target);
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::uint64_t seed =
            static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (int attempt = 0; attempt < 100 && m_tempPath.empty(); ++attempt) {
            std::string name = m_folder + "." + base + ".tmp-";
            for (int i = 0; i < 6; ++i) {
                seed = seed * 6364136223846793005u + 1442695040888963407u;
                name += kLetters[(seed >> 33) % (sizeof(kLetters) - 1)];
            }
            if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                m_tempPath = name;
            else if (errno != EEXIST)
                fail();
        }
        if (m_tempPath.empty())
            fail();
    }
    if (::close(m_fd) != 0) {
        m_fd = -1;
        fail();
    }
    m_fd = -1;
    if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        fail();
    m_tempPath.clear();
}

void SafeFileWriter::commitInPlace() {
    const auto size = static_cast<off_t>(m_held.size());
#if defined(__linux__)
    // Room for the bytes first, so that a full disk fails before the file is touched. Where the
    // file system cannot reserve room the bytes go without.
    if (size > 0 && ::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        fail();
#endif
    // The new bytes over the old ones, then the old ones beyond them cut off.
    if (!writeAll(m_fd, m_held) || ::ftruncate(m_fd, size) != 0 || ::fsync(m_fd) != 0)
        fail();
    std::string().swap(m_held);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail();
}

void writeFileSafely(const std::string& path, std::string_view bytes, FileAccess access) {
    SafeFileWriter file(path, access);
    file.write(bytes);
    file.commit();
}

bool regularFileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool removeFileIfPresent(const std::string& path) {
    // ENOTDIR: a file stands where a folder of the path should be, so the name cannot be there.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

} // namespace tarvinex
