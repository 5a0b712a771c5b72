/*
 * Builds the disk images and archives that the drive tests open, and reads and alters them byte by
 * byte. Outside tools are started through run, which turns a failing command into an exception,
 * and paths are put through shellQuoted on the way. Files for a tool are first written to a host
 * folder, then copied or packed from there. An LHA archive needs no tool: its bytes are put
 * together in memory.
 */
#include "host/drives/disk_images.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "pc/dos_files.h"

namespace testing_drives {

namespace {

// CRC-16 with the reflected polynomial 0xA001, starting from 0 and with no final inversion. No
// bytes give 0; the single byte 0x01 gives 0xC0C1.
std::uint16_t lhaCrc(const std::string& bytes)
{
    std::uint16_t crc = 0;
    for (const unsigned char b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Appends the low `bytes` bytes of value, lowest first: 0x1234 in 2 bytes becomes 34 12.
void le(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void writeFiles(const std::filesystem::path& folder, const std::vector<DosFile>& files)
{
    for (const auto& f : files) {
        const auto target = folder / f.path;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << f.bytes;
    }
}

}  // namespace

void run(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run: " + command);
    std::array<char, 4096> buffer{};
    // Reads to the end before pclose, which closes this end of the pipe: a command still writing
    // could be killed for it.
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        output.append(buffer.data(), got);
    if (::pclose(pipe) != 0) throw std::runtime_error("failed: " + command + "\n" + output);
}

std::string shellQuoted(const std::filesystem::path& path)
{
    // Within single quotes the shell takes everything but the quote itself literally, so a quote
    // closes the text, adds an escaped one and opens it again: a'b becomes 'a'\''b'.
    std::string text = "'";
    for (const char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void patch(const std::filesystem::path& file, std::uint64_t offset, const std::string& bytes)
{
    // Opened for reading as well, so the rest of the file is kept; writing alone would empty it. A
    // missing file is not created.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot patch " + file.string());
}

void makeFatImage(const std::filesystem::path& image, int kilobytes, const std::vector<DosFile>& files,
                  const std::string& options)
{
    run("mkfs.fat -C " + options + " " + shellQuoted(image) + " " + std::to_string(kilobytes));
    copyInto(image, 0, files);
}

void copyInto(const std::filesystem::path& image, std::uint64_t offset, const std::vector<DosFile>& files)
{
    const auto staging = image.string() + ".files";
    std::filesystem::create_directories(staging);
    // mtools takes a byte offset after @@: 8192 sectors of 512 bytes give disk.img@@4194304.
    const std::string target = shellQuoted(image.string() + (offset ? "@@" + std::to_string(offset) : ""));
    std::set<std::string> folders;
    for (const auto& f : files) {
        const auto local = std::filesystem::path(staging) / std::to_string(folders.size() + files.size());
        std::ofstream(local, std::ios::binary) << f.bytes;
        std::string folder;
        // Makes each leading folder, outermost first: KEP/1995/SPEL.DOC needs KEP, then KEP/1995.
        // The set keeps a shared folder from being made twice in one call.
        for (auto slash = f.path.find('/'); slash != std::string::npos; slash = f.path.find('/', slash + 1)) {
            folder = f.path.substr(0, slash);
            if (folders.insert(folder).second) run("mmd -i " + target + " " + shellQuoted("::" + folder));
        }
        run("mcopy -i " + target + " " + shellQuoted(local) + " " + shellQuoted("::" + f.path));
        std::filesystem::remove(local);
    }
    std::filesystem::remove_all(staging);
}

void packWith(const std::filesystem::path& folder, const std::string& command, const std::vector<DosFile>& files,
              bool paths)
{
    const auto staging = folder / "files";
    writeFiles(staging, files);
    std::string named = paths ? "" : " .";
    for (const auto& f : files) named += paths ? " " + shellQuoted(f.path) : "";
    run("cd " + shellQuoted(staging) + " && " + command + named);
}

std::string lhaArchive(const std::vector<DosFile>& files)
{
    std::string archive;
    for (const auto& f : files) {
        std::string name = f.path;
        for (auto& c : name) c = c == '/' ? '\\' : c;
        std::string header = "-lh0-";
        le(header, f.bytes.size(), 4);
        le(header, f.bytes.size(), 4);
        le(header, 0x5A210000, 4);  // 1 January 2025, midnight
        header += '\x20';           // archive attribute
        // Added as a char, since a string literal holding only a zero byte would add nothing.
        header += '\x00';           // level 0
        header += static_cast<char>(name.size());
        header += name;
        le(header, lhaCrc(f.bytes), 2);
        unsigned sum = 0;
        for (const unsigned char c : header) sum += c;
        // The length and checksum bytes cover only what follows them, so they wait until the
        // header is complete. For TAVO.DOC the length is 22 + 8 = 30; it must fit one byte, which
        // limits a name to 233.
        archive += static_cast<char>(header.size());
        archive += static_cast<char>(sum & 0xFF);
        archive += header + f.bytes;
    }
    // A zero where the next header's length would be ends the archive.
    return archive + '\0';
}

std::uint64_t entryOffset(const std::string& image, std::uint64_t directory, std::uint64_t length,
                          const std::string& name11)
{
    for (std::uint64_t at = directory; at + 32 <= directory + length && at + 32 <= image.size(); at += 32) {
        if (image.compare(at, 11, name11) == 0) return at;
    }
    throw std::runtime_error("no directory entry " + name11);
}

std::vector<std::string> readAll(pc::Drive& drive, std::string_view name)
{
    // The deleter does nothing because the caller owns the drive.
    pc::DosFiles files(std::shared_ptr<pc::Drive>(&drive, [](pc::Drive*) {}));
    std::vector<std::string> lines;
    if (files.open(1, name) != pc::FileError::None) return {"(not opened)"};
    std::string line;
    while (!files.eof(1)) {
        if (files.readLine(1, line, 1000) != pc::FileError::None) return {"(read error)"};
        lines.push_back(line);
    }
    return lines;
}

}  // namespace testing_drives
