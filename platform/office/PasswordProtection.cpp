#include "platform/office/PasswordProtection.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace qv::office {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
// No stream read here needs more than its first records; the directory and the small streams'
// table of a real file take some kilobytes.
constexpr std::size_t kMaxStreamBytes = 64u << 10;
constexpr std::size_t kMaxTableBytes = 4u << 20;

std::uint16_t U16(const std::string& b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8) : 0;
}
std::uint32_t U32(const std::string& b, std::size_t at) { return at + 4 <= b.size() ? U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16 : 0; }

// The compound file that holds the streams of legacy Office files and of encrypted packages,
// read only as far as finding a stream by name and reading its beginning. Every chain is
// bounded by the number of sectors the file has, so a damaged file ends the reading, never loops.
class CompoundFile {
public:
    explicit CompoundFile(const std::string& nativePath) : m_in(nativePath, std::ios::binary) {}
    bool Open();
    bool Has(const std::u16string& name) const { return Find(name) != nullptr; }
    // The stream's first bytes (up to kMaxStreamBytes); empty when there is none.
    std::string Stream(const std::u16string& name);

private:
    struct Entry {
        std::u16string name;
        int type = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };
    std::string Sector(std::uint32_t n);
    std::string Chain(std::uint32_t start, const std::vector<std::uint32_t>& table, std::size_t unit, std::size_t most,
                      const std::function<std::string(std::uint32_t)>& read);
    const Entry* Find(const std::u16string& name) const;
    std::string MiniSector(std::uint32_t n);

    std::ifstream m_in;
    std::uint64_t m_fileBytes = 0;
    std::size_t m_sectorBytes = 512;
    std::uint32_t m_miniCutoff = 4096;
    std::vector<std::uint32_t> m_fat, m_miniFat;
    std::vector<Entry> m_entries;
    // The sectors of the root's stream, which holds the small streams in 64-byte sectors.
    std::vector<std::uint32_t> m_miniStreamSectors;
};

std::string CompoundFile::Sector(std::uint32_t n) {
    const std::uint64_t at = (static_cast<std::uint64_t>(n) + 1) * m_sectorBytes;
    if (at + m_sectorBytes > m_fileBytes) return {};
    std::string b(m_sectorBytes, '\0');
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>(at));
    m_in.read(b.data(), static_cast<std::streamsize>(b.size()));
    return m_in.gcount() == static_cast<std::streamsize>(b.size()) ? b : std::string();
}

std::string CompoundFile::Chain(std::uint32_t start, const std::vector<std::uint32_t>& table, std::size_t unit, std::size_t most,
                                const std::function<std::string(std::uint32_t)>& read) {
    std::string out;
    for (std::uint32_t s = start, steps = 0; s != kEndOfChain && s < table.size() && steps <= table.size() && out.size() < most; s = table[s], ++steps) {
        const std::string b = read(s);
        if (b.size() != unit) break;
        out += b;
    }
    return out;
}

bool CompoundFile::Open() {
    std::string header(512, '\0');
    if (!m_in.read(header.data(), 512)) return false;
    static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (header.compare(0, 8, kSignature, 8) != 0) return false;
    const unsigned shift = U16(header, 0x1E);
    if (shift != 9 && shift != 12) return false;
    m_sectorBytes = std::size_t{1} << shift;
    m_in.seekg(0, std::ios::end);
    m_fileBytes = static_cast<std::uint64_t>(m_in.tellg());
    const std::uint64_t sectors = m_fileBytes / m_sectorBytes;
    m_miniCutoff = U32(header, 0x38);
    // The sectors of the allocation table: 109 named in the header, the rest in a chain of their own.
    std::vector<std::uint32_t> fatSectors;
    for (std::size_t i = 0; i < 109; ++i) fatSectors.push_back(U32(header, 0x4C + 4 * i));
    for (std::uint32_t s = U32(header, 0x44), steps = 0; s < sectors && steps < sectors; ++steps) {
        const std::string b = Sector(s);
        if (b.empty()) break;
        for (std::size_t i = 0; i + 4 < b.size(); i += 4) fatSectors.push_back(U32(b, i));
        s = U32(b, b.size() - 4);
    }
    for (std::uint32_t s : fatSectors) {
        if (s >= sectors || m_fat.size() >= sectors) continue;
        const std::string b = Sector(s);
        for (std::size_t i = 0; i < b.size(); i += 4) m_fat.push_back(U32(b, i));
    }
    const auto sector = [this](std::uint32_t n) { return Sector(n); };
    const std::string directory = Chain(U32(header, 0x30), m_fat, m_sectorBytes, kMaxTableBytes, sector);
    for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
        Entry e;
        const std::size_t nameBytes = std::min<std::size_t>(U16(directory, at + 0x40), 64);
        for (std::size_t i = 0; i + 1 < nameBytes; i += 2)
            if (const char16_t c = U16(directory, at + i)) e.name += c;
        e.type = static_cast<unsigned char>(directory[at + 0x42]);
        e.start = U32(directory, at + 0x74);
        e.size = U32(directory, at + 0x78) | static_cast<std::uint64_t>(shift == 12 ? U32(directory, at + 0x7C) : 0) << 32;
        m_entries.push_back(std::move(e));
    }
    if (m_entries.empty() || m_entries[0].type != 5) return false;
    const std::string miniFat = Chain(U32(header, 0x3C), m_fat, m_sectorBytes, kMaxTableBytes, sector);
    for (std::size_t i = 0; i + 4 <= miniFat.size(); i += 4) m_miniFat.push_back(U32(miniFat, i));
    for (std::uint32_t s = m_entries[0].start, steps = 0; s != kEndOfChain && s < m_fat.size() && steps <= m_fat.size(); s = m_fat[s], ++steps)
        m_miniStreamSectors.push_back(s);
    return true;
}

std::string CompoundFile::MiniSector(std::uint32_t n) {
    const std::uint64_t at = static_cast<std::uint64_t>(n) * 64;
    const std::uint64_t index = at / m_sectorBytes;
    if (index >= m_miniStreamSectors.size()) return {};
    const std::string b = Sector(m_miniStreamSectors[static_cast<std::size_t>(index)]);
    return b.empty() ? b : b.substr(static_cast<std::size_t>(at % m_sectorBytes), 64);
}

const CompoundFile::Entry* CompoundFile::Find(const std::u16string& name) const {
    const auto lower = [](std::u16string s) {
        for (char16_t& c : s)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        return s;
    };
    for (const Entry& e : m_entries)
        if (e.type == 2 && lower(e.name) == lower(name)) return &e;
    return nullptr;
}

std::string CompoundFile::Stream(const std::u16string& name) {
    const Entry* e = Find(name);
    if (!e) return {};
    const std::size_t most = static_cast<std::size_t>(std::min<std::uint64_t>(e->size, kMaxStreamBytes));
    std::string bytes;
    if (e->size < m_miniCutoff) {
        bytes = Chain(e->start, m_miniFat, 64, most, [this](std::uint32_t n) { return MiniSector(n); });
    } else {
        bytes = Chain(e->start, m_fat, m_sectorBytes, most, [this](std::uint32_t n) { return Sector(n); });
    }
    bytes.resize(std::min(bytes.size(), most));
    return bytes;
}

// A workbook stream of records (type, length, data) whose globals hold the record that names its
// encryption (FILEPASS), before their end or their first sheet.
bool RecordsNameEncryption(const std::string& records) {
    for (std::size_t at = 0; at + 4 <= records.size(); at += 4 + U16(records, at + 2)) {
        const std::uint16_t type = U16(records, at);
        if (type == 0x002F) return true;
        if (type == 0x000A || type == 0x0085) return false;  // end of the globals, a sheet's entry
    }
    return false;
}

}  // namespace

bool PasswordProtected(const std::string& nativePath) {
    CompoundFile file(nativePath);
    if (!file.Open()) {
        // A worksheet of the versions before compound files is a bare stream of records.
        std::ifstream in(nativePath, std::ios::binary);
        std::string head(4096, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        return head.size() >= 4 && head[0] == 0x09 && RecordsNameEncryption(head);
    }
    // An encrypted Office Open XML package.
    if (file.Has(u"EncryptionInfo") && file.Has(u"EncryptedPackage")) return true;
    for (const char16_t* name : {u"Workbook", u"Book"})
        if (const std::string records = file.Stream(name); !records.empty()) return RecordsNameEncryption(records);
    // A document's file information block: its flags say whether the rest is encrypted.
    if (const std::string fib = file.Stream(u"WordDocument"); fib.size() >= 12 && (U16(fib, 0) == 0xA5EC || U16(fib, 0) == 0xA5DC)) return (U16(fib, 0x0A) & 0x0100) != 0;
    return false;
}

}  // namespace qv::office
