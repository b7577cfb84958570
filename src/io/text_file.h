#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Whole-file reading and safe writing. Every file the program writes goes through SafeFileWriter
// (writeFileSafely for bytes already in memory): the bytes go to a file of their own in the
// target's folder, unnamed where the system allows it, which is flushed to the disk and then
// replaces the target in one rename. A failed write, a program killed half-way or a machine that
// stops never leaves a half-written file or loses the previous one: a reader sees the old file or
// the new one (save for the last case below). (As with Qt's QSaveFile the folder is not synced
// after the rename, so the last save may be undone by a power cut, never torn.)
//
// Replacing a file does not change what it is:
// - A target that is a symbolic link (a settings file kept with the user's other dotfiles) stays
//   a link: its links are followed, relative ones from their own folder, and the file they end
//   in is the one replaced, through a file made in that file's folder. A link to a missing file
//   creates that file. A loop of links fails like any other write.
// - A replaced file keeps its permission bits, and its owner and group where this process may
//   give them (the superuser may).
// - A file the user may not write, judged by its permission bits even for the superuser
//   (fileWritable in io/write_access.h), is not replaced: the write fails and the file stays as it
//   was.
// - A file the user may write in a folder where no new file can be made (the folder's bits
//   forbid it, again even for the superuser, or the system refuses with EACCES, EPERM or EROFS)
//   is written in place: its bytes are overwritten and the rest cut off, so it keeps its inode,
//   links and permissions. This alone is not safe against a crash or a failure part-way, which
//   may leave the file torn; it beats failing to save at all. A missing file in such a folder
//   cannot be made, and fails.

namespace tarvinex {

// Throws Error "Cannot open file <path>" when the file cannot be opened or read.
std::string readWholeFile(const std::string& path);

// The rest of a file being read in pieces, after the bytes handed over so far, for a reader that
// must look further on before it can use a piece. Reading ahead does not move the pieces on: they
// go on where they were.
class ReadAhead {
public:
    // Calls look(bytes) with the rest, piece by piece, until look returns false or the rest ends.
    // Throws Error "Cannot open file <path>" when reading fails.
    virtual void read(const std::function<bool(std::string_view bytes)>& look) = 0;

protected:
    ~ReadAhead() = default;
};

// Takes the bytes not yet used and whether the file's end is among them (then no more come);
// returns how many of them it used.
using PieceReader = std::function<std::size_t(std::string_view bytes, bool last)>;
// The same, with the rest of the file to read ahead in.
using LookingPieceReader =
    std::function<std::size_t(std::string_view bytes, bool last, ReadAhead& ahead)>;
// Reads a file in pieces of about pieceSize bytes through one buffer, for files too large to
// hold whole. The bytes a piece leaves unused come again at the front of the next one; when a
// full buffer is left wholly unused, the buffer grows. Throws Error "Cannot open file <path>"
// when the file cannot be opened or read.
//
// Reading ahead reads a regular file where it lies, in pieces of pieceSize bytes; a pipe or
// other stream can only be read once, so reading ahead keeps its rest in memory.
void readFileInPieces(const std::string& path, const PieceReader& use,
                      std::size_t pieceSize = std::size_t{1} << 20);
void readFileInPieces(const std::string& path, const LookingPieceReader& use,
                      std::size_t pieceSize = std::size_t{1} << 20);

// The permissions of a new file; a replaced one keeps its own.
enum class FileAccess {
    Usual,   // those the umask leaves
    Private, // readable and writable by its owner only
};

// Whether a file that cannot be replaced, in a folder where no new file can be made, may be
// written in place (see above), which a crash part-way may leave torn.
enum class InPlaceWrite {
    Allowed,
    Refused, // such a file fails to be written and stays as it was
};

// A file written in pieces and put in place as a whole. Until commit() the target is untouched;
// destroyed without commit(), nothing of the new file remains. Every step throws
// Error "Cannot create file <path>" when it fails; the target is then untouched, unless it was
// being written in place.
//
// Where the system has unnamed files (Linux: O_TMPFILE) the bytes have no name until commit(), so
// a killed program leaves nothing behind. Elsewhere they go to a hidden ".<name>.tmp-XXXXXX" beside
// the target, which a killed program leaves; nothing reads such files. A file written in place
// (see above) is only opened until commit(): the bytes are held in memory and written over it
// there, so it too is untouched by a writer destroyed without commit().
class SafeFileWriter {
public:
    explicit SafeFileWriter(std::string path, FileAccess access = FileAccess::Usual,
                            InPlaceWrite inPlace = InPlaceWrite::Allowed);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    void write(std::string_view bytes);
    // Flushes the bytes to the disk, then replaces the target by them.
    void commit();

private:
    [[noreturn]] void fail();
    void commitInPlace();

    std::string m_path;     // as the caller named it, for messages
    std::string m_target;   // the file replaced: m_path with its links followed
    std::string m_folder;   // m_target's; ends with "/" unless empty (the current folder)
    std::string m_tempPath; // empty while the file has no name
    int m_fd = -1;          // the new file, or the target when written in place
    bool m_inPlace = false;
    std::string m_held; // the bytes for a file written in place, until commit()
    std::size_t m_written = 0;
    std::size_t m_handedToDisk = 0; // bytes whose writing out has been started
};

// Writes bytes already in memory through a SafeFileWriter.
void writeFileSafely(const std::string& path, std::string_view bytes,
                     FileAccess access = FileAccess::Usual);

// True for an existing regular file (or a link to one); false for folders and missing names.
bool regularFileExists(const std::string& path);

// Removes the file at path; a link is removed, not what it points to. A missing file counts as
// removed. Returns false when something is there and stays: a folder, or a file this process may
// not remove.
bool removeFileIfPresent(const std::string& path);

} // namespace tarvinex
