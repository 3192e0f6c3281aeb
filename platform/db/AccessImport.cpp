#include "platform/db/AccessImport.h"

#include "platform/db/ComError.h"
#include "platform/db/ComVariant.h"

#include <iconv.h>
#include <mdbtools.h>
#include <sqlite3.h>
#include "platform/base/LoadOnDemand.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace qv::db {

namespace fs = std::filesystem;

namespace {

// libmdb, loaded with the first import: only catalogues that are Access files need it.
struct MdbApi {
    decltype(&::mdb_bind_column) bind_column = nullptr;
    decltype(&::mdb_close) close = nullptr;
    decltype(&::mdb_fetch_row) fetch_row = nullptr;
    decltype(&::mdb_free_tabledef) free_tabledef = nullptr;
    decltype(&::mdb_is_system_table) is_system_table = nullptr;
    decltype(&::mdb_open) open = nullptr;
    decltype(&::mdb_read_catalog) read_catalog = nullptr;
    decltype(&::mdb_read_columns) read_columns = nullptr;
    decltype(&::mdb_read_indices) read_indices = nullptr;
    decltype(&::mdb_read_table) read_table = nullptr;
    decltype(&::mdb_rewind_table) rewind_table = nullptr;
    decltype(&::mdb_set_bind_size) set_bind_size = nullptr;
    decltype(&::mdb_set_boolean_fmt_numbers) set_boolean_fmt_numbers = nullptr;
    decltype(&::mdb_set_date_fmt) set_date_fmt = nullptr;
    decltype(&::mdb_unicode2ascii) unicode2ascii = nullptr;
    // glib's, through libmdb, which brings it: the columns' properties are kept in its tables.
    decltype(&::g_hash_table_lookup) hash_table_lookup = nullptr;
};

const MdbApi* LoadMdbLibrary() {
    void* library = OpenLibraryOnDemand(QV_MDB_LIBRARY, "Access library");
    if (!library) return nullptr;
    static MdbApi api;
    const bool all = BindSymbol(library, "mdb_bind_column", &api.bind_column) &&
                     BindSymbol(library, "mdb_close", &api.close) &&
                     BindSymbol(library, "mdb_fetch_row", &api.fetch_row) &&
                     BindSymbol(library, "mdb_free_tabledef", &api.free_tabledef) &&
                     BindSymbol(library, "mdb_is_system_table", &api.is_system_table) &&
                     BindSymbol(library, "mdb_open", &api.open) &&
                     BindSymbol(library, "mdb_read_catalog", &api.read_catalog) &&
                     BindSymbol(library, "mdb_read_columns", &api.read_columns) &&
                     BindSymbol(library, "mdb_read_indices", &api.read_indices) &&
                     BindSymbol(library, "mdb_read_table", &api.read_table) &&
                     BindSymbol(library, "mdb_rewind_table", &api.rewind_table) &&
                     BindSymbol(library, "mdb_set_bind_size", &api.set_bind_size) &&
                     BindSymbol(library, "mdb_set_boolean_fmt_numbers", &api.set_boolean_fmt_numbers) &&
                     BindSymbol(library, "mdb_set_date_fmt", &api.set_date_fmt) &&
                     BindSymbol(library, "mdb_unicode2ascii", &api.unicode2ascii) &&
                     BindSymbol(library, "g_hash_table_lookup", &api.hash_table_lookup);
    if (!all) {
        ReportLibraryFailure("Access library");
        return nullptr;
    }
    return &api;  // stays loaded until the end
}

// Null when the library cannot be loaded. The importing parent asks first, so that its child
// finds the library loaded and never runs the loader after the fork.
const MdbApi* MdbLibrary() {
    static const MdbApi* const loaded = LoadMdbLibrary();
    return loaded;
}

const MdbApi& Mdb() { return *MdbLibrary(); }

// Seconds a child may spend on one file before it is given up as unreadable.
constexpr unsigned kImportTimeLimit = 120;

std::string Quote(const char* name) {
    std::string out = "\"";
    for (const char* p = name; *p; ++p) {
        if (*p == '"') out += '"';
        out += *p;
    }
    return out + "\"";
}

// The "Large Number" type of current Access versions: a 64-bit integer the reader cannot
// convert; its 8 bytes are read from the row here.
constexpr int kLargeNumber = 0x13;

bool IsReadableType(int type) {
    switch (type) {
    case MDB_BOOL: case MDB_BYTE: case MDB_INT: case MDB_LONGINT: case MDB_MONEY: case MDB_FLOAT: case MDB_DOUBLE:
    case MDB_DATETIME: case MDB_BINARY: case MDB_TEXT: case MDB_OLE: case MDB_MEMO: case MDB_REPID: case MDB_NUMERIC:
    case kLargeNumber:
        return true;
    default:
        return false;
    }
}

// The declared type that makes the copy's values come back as Access's types do.
std::string DeclaredType(const MdbHandle* mdb, const MdbColumn* col) {
    switch (col->col_type) {
    case MDB_BOOL: return "BIT";
    case MDB_BYTE: return "BYTE";
    case MDB_INT: return "SMALLINT";
    case MDB_LONGINT: return "INTEGER";
    case MDB_MONEY: return "CURRENCY";
    case MDB_FLOAT: return "SINGLE";
    case MDB_DOUBLE: return "DOUBLE";
    case MDB_DATETIME: return "DATETIME";
    case MDB_BINARY: return "VARBINARY(" + std::to_string(col->col_size) + ")";
    case MDB_TEXT: {
        // Jet 4 and ACE keep text as UCS-2: the stored size counts bytes.
        const int chars = mdb->f->jet_version == MDB_VER_JET3 ? col->col_size : col->col_size / 2;
        return "VARCHAR(" + std::to_string(chars) + ") COLLATE NOCASE";
    }
    case MDB_OLE: return "LONGBINARY";
    case MDB_MEMO: return "LONGTEXT COLLATE NOCASE";
    case MDB_REPID: return "GUID COLLATE NOCASE";
    case MDB_NUMERIC: {
        // The reader hands the two numbers over in the other order: the precision is the larger.
        const int precision = std::max(col->col_prec, col->col_scale);
        const int scale = std::min(col->col_prec, col->col_scale);
        return "DECIMAL(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
    }
    case kLargeNumber: return "BIGINT";
    case MDB_COMPLEX: return "COMPLEX";
    default: return "TEXT COLLATE NOCASE";
    }
}

// The bind buffer of a column. The library writes each value as text (UTF-8 with its terminating
// zero) of at most the handle's bind size. Numbers, dates, flags and ids have short texts whatever
// the file holds, so they get small buffers. Text, memo, OLE and binary values are as long as the
// file says (a damaged file may say anything), so they get the whole bind size; their buffers are
// never filled in advance, so only the pages that a value really uses are taken.
size_t BindBufferSize(const MdbHandle* mdb, const MdbColumn* col) {
    size_t need = static_cast<size_t>(mdb->bind_size);
    switch (col->col_type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_DATETIME:
    case MDB_REPID: need = 64; break;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: need = 1024; break;  // the fixed-point text of a large double runs long
    default: break;
    }
    return std::min(need, static_cast<size_t>(mdb->bind_size)) + 1;
}

// An index of the Access file: its columns (with "descending") by position in the table.
struct AccessIndex {
    std::string name;
    std::vector<std::pair<unsigned, bool>> columns;
    bool primary = false;
    bool unique = false;
};

// The table's primary key and indexes as the file defines them; relationship entries (which only
// point at another table's key) and definitions naming columns the table lacks are left out.
std::vector<AccessIndex> ReadIndexes(MdbTableDef* table) {
    std::vector<AccessIndex> all;
    Mdb().read_indices(table);  // its result says nothing; the table's list does
    if (!table->indices) return all;
    for (unsigned i = 0; i < table->indices->len; ++i) {
        const auto* idx = static_cast<const MdbIndex*>(g_ptr_array_index(table->indices, i));
        if (!idx || idx->index_type == 2 || idx->num_keys == 0 || idx->num_keys > MDB_MAX_IDX_COLS) continue;
        AccessIndex def;
        def.name = idx->name;
        def.primary = idx->index_type == 1;
        def.unique = def.primary || (idx->flags & MDB_IDX_UNIQUE) != 0;
        bool valid = true;
        for (unsigned k = 0; k < idx->num_keys; ++k) {
            const int col = idx->key_col_num[k];
            if (col < 1 || static_cast<unsigned>(col) > table->num_cols) valid = false;
            else def.columns.emplace_back(static_cast<unsigned>(col - 1), idx->key_col_order[k] != 0);
        }
        if (valid) all.push_back(std::move(def));
    }
    // The key first (it goes into CREATE TABLE); a second key (a damaged file) stays an ordinary
    // unique index.
    std::stable_partition(all.begin(), all.end(), [](const AccessIndex& d) { return d.primary; });
    for (size_t i = 1; i < all.size(); ++i) all[i].primary = false;
    // One index per column list: Access often keeps the key's columns in a second index.
    std::vector<AccessIndex> out;
    for (AccessIndex& def : all) {
        bool seen = false;
        for (const AccessIndex& other : out) {
            if (other.columns.size() != def.columns.size()) continue;
            bool same = true;
            for (size_t k = 0; k < def.columns.size(); ++k) same = same && other.columns[k].first == def.columns[k].first;
            seen = seen || same;
        }
        if (!seen) out.push_back(std::move(def));
    }
    return out;
}

// Little-endian integers of a file's bytes.
std::uint64_t LittleEndian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | p[b];
    return v;
}

// A stored date (days since 1899-12-30, the time of day as the fraction's size) as the copy keeps
// dates; false outside the years 100 to 9999, which Access never writes.
bool DateText(double days, std::string& out) {
    SYSTEMTIME st;
    if (!VariantTimeToSystemTime(days, &st)) return false;
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                  st.wSecond);
    out = text;
    return true;
}

// A replication id as Windows writes a GUID: its first three fields are little-endian.
std::string GuidText(const unsigned char* p) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(LittleEndian(p, 4)), static_cast<unsigned>(LittleEndian(p + 4, 2)),
                  static_cast<unsigned>(LittleEndian(p + 6, 2)), p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
    return text;
}

// Ten-thousandths as the reader writes a currency: "-1.0000".
std::string MoneyText(std::int64_t v) {
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%04llu", v < 0 ? "-" : "", static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000));
    return text;
}

// A decimal of 16 bytes as a variant holds it: scale at 2, sign at 3, the 96-bit magnitude as the
// high 32 bits at 4 and the low 64 at 8. False for a scale no decimal has.
bool DecimalText(const unsigned char* p, std::string& out) {
    const unsigned scale = p[2];
    if (scale > 28) return false;
    unsigned __int128 magnitude = (static_cast<unsigned __int128>(LittleEndian(p + 4, 4)) << 64) | LittleEndian(p + 8, 8);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude);
    if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
    if (scale) digits.insert(digits.size() - scale, 1, '.');
    out = ((p[3] & 0x80) && digits.find_first_not_of("0.") != std::string::npos ? "-" : "") + digits;
    return true;
}

// Text as the file stores it (Jet 4 and ACE: UTF-16, perhaps compressed), in UTF-8.
std::string FileText(MdbHandle* mdb, const unsigned char* p, std::size_t bytes) {
    std::string out(bytes * 3 + 16, '\0');
    const int n = Mdb().unicode2ascii(mdb, reinterpret_cast<const char*>(p), bytes, out.data(), out.size());
    out.resize(n > 0 ? std::min(static_cast<std::size_t>(n), out.size()) : 0);
    return out;
}

// The column's "ResultType" when it is calculated (Access 2010 and later): the type, in the
// codes of column types, of the values Access computed and stored. 0 for any other column.
int CalculatedResultType(const MdbColumn* col) {
    if (!col->props || !col->props->hash) return 0;
    const auto* expression = static_cast<const char*>(Mdb().hash_table_lookup(col->props->hash, "Expression"));
    const auto* result = static_cast<const char*>(Mdb().hash_table_lookup(col->props->hash, "ResultType"));
    if (!expression || !result) return 0;
    return std::atoi(result);
}

// The bytes of a long value (a memo's) whose 12-byte reference starts at field: kept in the row
// itself, or as one row of a page of long values, read from the file without moving the reader.
// False for a value spread over several pages, which no calculated value needs.
bool LongValue(MdbHandle* mdb, const unsigned char* field, std::string& out) {
    const std::uint32_t head = static_cast<std::uint32_t>(LittleEndian(field, 4));
    const std::uint32_t size = head & 0x3FFFFFFF;
    if (head & 0x80000000u) {
        out.assign(reinterpret_cast<const char*>(field + 12), size);
        return true;
    }
    if (!(head & 0x40000000u)) return false;
    const std::uint32_t where = static_cast<std::uint32_t>(LittleEndian(field + 4, 4));
    const std::size_t pageSize = static_cast<std::size_t>(mdb->fmt->pg_size);
    std::string page(pageSize, '\0');
    const off_t at = static_cast<off_t>(where >> 8) * static_cast<off_t>(pageSize);
    if (::pread(fileno(mdb->f->stream), page.data(), pageSize, at) != static_cast<ssize_t>(pageSize)) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(page.data());
    const unsigned row = where & 0xFF;
    const std::size_t offsets = mdb->fmt->row_count_offset + 2u;
    if (bytes[0] != 0x01 || row >= LittleEndian(bytes + mdb->fmt->row_count_offset, 2) || offsets + 2 * (row + 1) > pageSize)
        return false;
    const std::size_t start = LittleEndian(bytes + offsets + 2 * row, 2) & 0x1FFF;
    const std::size_t end = row == 0 ? pageSize : LittleEndian(bytes + offsets + 2 * (row - 1), 2) & 0x1FFF;
    if (start >= end || end > pageSize || end - start < size) return false;
    out.assign(page, start, size);
    return true;
}

// A calculated column's stored value: 16 bytes of Access's own, the length of the value, the
// value in the form of its result type. Binds it, or says why it cannot be read.
bool BindCalculated(MdbHandle* mdb, sqlite3_stmt* stmt, int col, int resultType, const unsigned char* field, int length,
                    std::string& why) {
    std::string stored;
    if (resultType == MDB_MEMO) {
        if (length < 12 || !LongValue(mdb, field, stored)) {
            why = "a long calculated value cannot be read";
            return false;
        }
    } else {
        stored.assign(reinterpret_cast<const char*>(field), static_cast<std::size_t>(length));
    }
    if (stored.size() < 20) {
        why = "a calculated value is shorter than its header";
        return false;
    }
    const std::size_t n = LittleEndian(reinterpret_cast<const unsigned char*>(stored.data()) + 16, 4);
    if (n > stored.size() - 20) {
        why = "a calculated value is longer than its field";
        return false;
    }
    const auto* v = reinterpret_cast<const unsigned char*>(stored.data()) + 20;
    if (n == 0) return sqlite3_bind_null(stmt, col), true;
    const auto sized = [&](std::size_t want) {
        if (n == want) return true;
        why = "a calculated value has " + std::to_string(n) + " bytes for its type";
        return false;
    };
    std::string text;
    switch (resultType) {
    case MDB_BOOL: sqlite3_bind_int(stmt, col, v[0] ? -1 : 0); return true;  // Access's true is -1
    case MDB_BYTE: if (!sized(1)) return false; sqlite3_bind_int(stmt, col, v[0]); return true;
    case MDB_INT: if (!sized(2)) return false; sqlite3_bind_int(stmt, col, static_cast<std::int16_t>(LittleEndian(v, 2))); return true;
    case MDB_LONGINT: if (!sized(4)) return false; sqlite3_bind_int(stmt, col, static_cast<std::int32_t>(LittleEndian(v, 4))); return true;
    case MDB_MONEY: if (!sized(8)) return false; text = MoneyText(static_cast<std::int64_t>(LittleEndian(v, 8))); break;
    case MDB_FLOAT: {
        if (!sized(4)) return false;
        float f;
        std::memcpy(&f, v, 4);
        sqlite3_bind_double(stmt, col, f);
        return true;
    }
    case MDB_DOUBLE:
    case MDB_DATETIME: {
        if (!sized(8)) return false;
        double d;
        std::memcpy(&d, v, 8);
        if (resultType == MDB_DOUBLE) return sqlite3_bind_double(stmt, col, d), true;
        if (!DateText(d, text)) {
            why = "a calculated date lies outside the years 100 to 9999";
            return false;
        }
        break;
    }
    case MDB_TEXT:
    case MDB_MEMO: text = FileText(mdb, v, n); break;
    case MDB_NUMERIC:
        if (!sized(16)) return false;
        if (!DecimalText(v, text)) {
            why = "a calculated decimal has a scale beyond 28";
            return false;
        }
        break;
    default:
        why = "a calculated value of a type that cannot be read";
        return false;
    }
    sqlite3_bind_text(stmt, col, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return true;
}

bool Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// How a table's copy ended: copied, unreadable, or refused by its primary key (rows that
// repeat a key: the file's own rules were broken), when it is copied again without the key.
enum class TableCopy { Copied, Failed, KeyRefused };

// problem receives why a table could not be copied whole, when the reason is worth telling;
// unreadable receives, once for each column whose values the copy leaves empty, its name and why.
TableCopy ImportTableOnce(MdbHandle* mdb, MdbCatalogEntry* entry, sqlite3* db, bool withKeys, std::string& problem,
                          std::vector<std::string>& unreadable) {
    MdbTableDef* table = Mdb().read_table(entry);
    if (!table) return TableCopy::Failed;
    bool ok = Mdb().read_columns(table) != nullptr;
    const unsigned ncols = table->num_cols;
    const std::vector<AccessIndex> indexes = ok ? ReadIndexes(table) : std::vector<AccessIndex>();
    bool keyRefused = false;
    std::string create = "CREATE TABLE " + Quote(table->name) + " (";
    std::string insert = "INSERT INTO " + Quote(table->name) + " VALUES (";
    std::vector<std::unique_ptr<char[]>> buffers(ncols);
    std::vector<int> lengths(ncols, 0);
    std::vector<int> types(ncols, 0);
    std::vector<int> calculated(ncols, 0);  // a calculated column's result type
    std::vector<bool> left(ncols, false);   // columns left empty, named once
    std::vector<MdbColumn*> columns(ncols, nullptr);
    const auto leave = [&](unsigned i, const std::string& why) {
        if (left[i]) return;
        left[i] = true;
        unreadable.push_back(std::string("table \"") + table->name + "\", column \"" + columns[i]->name + "\": " + why);
    };
    for (unsigned i = 0; ok && i < ncols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        types[i] = col->col_type;
        columns[i] = col;
        calculated[i] = CalculatedResultType(col);
        MdbColumn declared = *col;
        if (calculated[i]) declared.col_type = calculated[i];
        // A calculated decimal keeps its scale in each value, not in the column.
        const std::string type = calculated[i] == MDB_NUMERIC ? "DECIMAL" : DeclaredType(mdb, &declared);
        create += (i ? ", " : "") + Quote(col->name) + " " + type;
        insert += i ? ", ?" : "?";
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(calculated[i] ? calculated[i] : types[i]) & 0xFF);
        if (types[i] == MDB_COMPLEX)
            leave(i, std::string("an attachment, multi-value or append-only memo column (type ") + code + ") cannot be read");
        else if (calculated[i] ? !IsReadableType(calculated[i]) || calculated[i] == kLargeNumber : !IsReadableType(types[i]))
            leave(i, std::string(calculated[i] ? "a calculated column of a type" : "a data type") + " that cannot be read (" + code + ")");
        buffers[i].reset(new char[BindBufferSize(mdb, col)]);  // left unfilled on purpose
        buffers[i][0] = '\0';
        Mdb().bind_column(table, static_cast<int>(i + 1), buffers[i].get(), &lengths[i]);
    }
    if (ok && withKeys && !indexes.empty() && indexes.front().primary) {
        create += ", PRIMARY KEY (";
        for (size_t k = 0; k < indexes.front().columns.size(); ++k) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, indexes.front().columns[k].first));
            create += (k ? ", " : "") + Quote(col->name);
        }
        create += ")";
    }
    create += ")";
    insert += ")";
    // A table the copy cannot take is named in the import's message, with what SQLite said.
    const auto refused = [&] {
        problem = std::string("table \"") + table->name + "\" could not be copied (" + sqlite3_errmsg(db) + ")";
        return false;
    };
    const bool read = ok;
    ok = ok && sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
    if (read && !ok) refused();
    std::uint64_t copied = 0;
    if (ok) {
        Mdb().rewind_table(table);
        const std::size_t pageSize = static_cast<std::size_t>(mdb->fmt->pg_size);
        while (ok && Mdb().fetch_row(table)) {
            for (unsigned i = 0; ok && i < ncols; ++i) {
                const int col = static_cast<int>(i + 1);
                const MdbColumn* column = columns[i];
                // The value's bytes in the row, for the values read from them here rather than
                // through the reader's text.
                const int start = column->cur_value_start;
                const int length = column->cur_value_len;
                const bool inPage = length > 0 && start >= 0 && static_cast<std::size_t>(start) + static_cast<std::size_t>(length) <= pageSize;
                const unsigned char* raw = inPage ? mdb->pg_buf + start : nullptr;
                std::string text, why;
                if (left[i] && !calculated[i]) {
                    sqlite3_bind_null(stmt, col);
                } else if (calculated[i]) {
                    // A value that cannot be read is left empty, never shown as another value.
                    if (left[i] || !raw) sqlite3_bind_null(stmt, col);
                    else if (!BindCalculated(mdb, stmt, col, calculated[i], raw, length, why)) {
                        sqlite3_bind_null(stmt, col);
                        leave(i, why);
                    }
                } else if (types[i] == kLargeNumber) {
                    // The reader cannot convert these 64-bit integers: they come from the row's bytes.
                    if (length <= 0) sqlite3_bind_null(stmt, col);
                    else if (raw && length == 8) sqlite3_bind_int64(stmt, col, static_cast<sqlite3_int64>(LittleEndian(raw, 8)));
                    else {
                        sqlite3_bind_null(stmt, col);
                        leave(i, "a large number is not 8 bytes long");
                    }
                } else if (lengths[i] <= 0 || types[i] == MDB_OLE || types[i] == MDB_BINARY) {
                    // Binary contents are not kept: no statement of the program reads them.
                    sqlite3_bind_null(stmt, col);
                } else if (types[i] == MDB_DATETIME || types[i] == MDB_REPID) {
                    // Dates before 1899-12-30 are beyond the reader's own text, and it writes an
                    // id without its last dash: both come from the row's bytes.
                    const bool date = types[i] == MDB_DATETIME;
                    double days = 0;
                    if (raw && length == (date ? 8 : 16)) {
                        if (date) std::memcpy(&days, raw, 8);
                        else text = GuidText(raw);
                    }
                    if (raw && length == (date ? 8 : 16) && (!date || DateText(days, text))) {
                        sqlite3_bind_text(stmt, col, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                    } else {
                        sqlite3_bind_null(stmt, col);
                        leave(i, date ? "a date lies outside the years 100 to 9999" : "a replication id is not 16 bytes long");
                    }
                } else if (types[i] == MDB_BOOL) {
                    // Access keeps true as -1, and statements compare with True as -1.
                    sqlite3_bind_int(stmt, col, buffers[i][0] == '0' ? 0 : -1);
                } else {
                    sqlite3_bind_text(stmt, col, buffers[i].get(), lengths[i], SQLITE_TRANSIENT);
                }
            }
            if (ok) {
                const int rc = sqlite3_step(stmt);
                if (rc != SQLITE_DONE) {
                    keyRefused = withKeys && (rc == SQLITE_CONSTRAINT || rc == SQLITE_MISMATCH ||
                                              sqlite3_errcode(db) == SQLITE_CONSTRAINT || sqlite3_errcode(db) == SQLITE_MISMATCH);
                    ok = keyRefused ? false : refused();
                } else {
                    ++copied;
                }
            }
            sqlite3_reset(stmt);
        }
    }
    sqlite3_finalize(stmt);
    // Rows that the reader skipped (a damaged page, one that cannot be read) leave the copy short
    // of the count the table's definition keeps: a copy without them must not stand for the file.
    // (A definition may count fewer rows than the file holds: Access updates it lazily.)
    if (ok && copied < table->num_rows) {
        problem = std::string("table \"") + table->name + "\" is damaged: " + std::to_string(table->num_rows - copied) +
                  " of its " + std::to_string(table->num_rows) + " rows cannot be read";
        ok = false;
    }
    // The file's other indexes, each under a name of its table (index names are per table in
    // Access, per file here). A unique index the rows do not honour is kept as a plain one.
    for (size_t i = 0; ok && i < indexes.size(); ++i) {
        const AccessIndex& def = indexes[i];
        if (def.primary && withKeys) continue;
        std::string columns;
        for (size_t k = 0; k < def.columns.size(); ++k) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, def.columns[k].first));
            columns += (k ? ", " : "") + Quote(col->name) + (def.columns[k].second ? " DESC" : "");
        }
        const std::string name = Quote((std::string(table->name) + "_" + def.name + "_" + std::to_string(i)).c_str());
        const std::string on = " ON " + Quote(table->name) + " (" + columns + ")";
        if (!(def.unique && Exec(db, "CREATE UNIQUE INDEX " + name + on))) Exec(db, "CREATE INDEX " + name + on);
    }
    Mdb().free_tabledef(table);
    if (keyRefused) return TableCopy::KeyRefused;
    return ok ? TableCopy::Copied : TableCopy::Failed;
}

bool ImportTable(MdbHandle* mdb, MdbCatalogEntry* entry, sqlite3* db, std::string& problem, std::vector<std::string>& unreadable) {
    if (!Exec(db, "SAVEPOINT access_table")) return false;
    const std::size_t noted = unreadable.size();
    TableCopy result = ImportTableOnce(mdb, entry, db, true, problem, unreadable);
    if (result == TableCopy::KeyRefused) {
        Exec(db, "ROLLBACK TO access_table");
        unreadable.resize(noted);
        result = ImportTableOnce(mdb, entry, db, false, problem, unreadable);
    }
    Exec(db, "RELEASE access_table");
    return result == TableCopy::Copied;
}

// Columns of a table of db, lower-cased ASCII (SQLite's names match without regard to ASCII case).
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A name as an SQL string literal, for the pragma functions' arguments.
std::string Literal(const std::string& name) {
    std::string out = "'";
    for (char c : name) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::vector<std::string> Strings(sqlite3* db, const std::string& sql, int column) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            out.emplace_back(text ? text : "");
        }
    }
    sqlite3_finalize(stmt);
    return out;
}

// The key column lists of a table: its primary key and every index (lower-cased names).
std::vector<std::vector<std::string>> KeyLists(sqlite3* db, const std::string& table) {
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> primary;
    // pk gives each key column's place in the key; ordered by it, the rows give the key.
    const std::string info = "SELECT name FROM pragma_table_info(" + Literal(table) + ") WHERE pk > 0 ORDER BY pk";
    for (const std::string& c : Strings(db, info, 0)) primary.push_back(Lower(c));
    if (!primary.empty()) lists.push_back(primary);
    for (const std::string& index : Strings(db, "SELECT name FROM pragma_index_list(" + Literal(table) + ")", 0)) {
        std::vector<std::string> columns;
        for (const std::string& c : Strings(db, "SELECT name FROM pragma_index_info(" + Literal(index) + ") ORDER BY seqno", 0))
            columns.push_back(Lower(c));
        lists.push_back(std::move(columns));
    }
    return lists;
}

std::string& ProductIndexScript() {
    static std::string script;
    return script;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A table the file gave no key, whose rows honour the schema's integer key (every id there, whole
// and once): the copy is made again with that column as its key, as a copy of a file with keys
// has it, so that reading by id is one look-up in the table instead of an index and then the
// table. The column must be INTEGER in the copy too, so that the key is the row id and the
// column's type stays as the file gives it. Rows that break the key leave the table as it was
// (the schema's key then becomes a plain index). The file's own indexes are made again on the new
// table under their names.
void GiveTheSchemasKey(sqlite3* db, const std::string& table, const std::string& column) {
    sqlite3_stmt* stmt = nullptr;
    std::string name, create;
    const std::string find = "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = " + Literal(table) + " COLLATE NOCASE";
    if (sqlite3_prepare_v2(db, find.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
        sqlite3_column_text(stmt, 0) && sqlite3_column_text(stmt, 1)) {
        name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        create = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    }
    sqlite3_finalize(stmt);
    while (!create.empty() && (create.back() == ' ' || create.back() == '\n')) create.pop_back();
    if (name.empty() || create.empty() || create.back() != ')') return;
    const std::string info = "SELECT name, type, pk FROM pragma_table_info(" + Literal(name) + ")";
    std::string spelled;
    bool keyed = false;
    if (sqlite3_prepare_v2(db, info.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* c = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            keyed = keyed || sqlite3_column_int(stmt, 2) > 0;
            if (c && Lower(c) == column && type && Upper(type) == "INTEGER") spelled = c;
        }
    }
    sqlite3_finalize(stmt);
    if (keyed || spelled.empty()) return;
    // An empty id would get a new row id of its own: the key is broken then too.
    if (!Strings(db, "SELECT 1 FROM " + Quote(name.c_str()) + " WHERE " + Quote(spelled.c_str()) + " IS NULL LIMIT 1", 0).empty())
        return;
    const std::string keyless = name + " without key";
    if (!Strings(db, "SELECT 1 FROM sqlite_master WHERE name = " + Literal(keyless) + " COLLATE NOCASE", 0).empty()) return;
    const std::vector<std::string> indexes =
        Strings(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = " + Literal(name) + " AND sql IS NOT NULL", 0);
    if (!Exec(db, "SAVEPOINT schema_key")) return;
    // The table's own statement names it: the rows move over from the renamed old table.
    bool ok = Exec(db, "ALTER TABLE " + Quote(name.c_str()) + " RENAME TO " + Quote(keyless.c_str())) &&
              Exec(db, create.substr(0, create.size() - 1) + ", PRIMARY KEY (" + Quote(spelled.c_str()) + "))") &&
              Exec(db, "INSERT INTO " + Quote(name.c_str()) + " SELECT * FROM " + Quote(keyless.c_str())) &&
              Exec(db, "DROP TABLE " + Quote(keyless.c_str()));
    for (size_t i = 0; ok && i < indexes.size(); ++i) ok = Exec(db, indexes[i]);
    if (!ok) Exec(db, "ROLLBACK TO schema_key");
    Exec(db, "RELEASE schema_key");
}

// Adds the indexes that the statements of the program are written for (the product schema's
// indexes and keys) on the tables and columns that the copy has and that no index of the file
// already serves. The schema is read by SQLite itself, from a database in memory.
void AddProductIndexes(sqlite3* db, const std::string& script) {
    if (script.empty()) return;
    sqlite3* schema = nullptr;
    if (sqlite3_open_v2(":memory:", &schema, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !Exec(schema, script)) {
        sqlite3_close(schema);
        return;
    }
    const std::vector<std::string> tables =
        Strings(schema, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", 0);
    for (const std::string& table : tables) {
        std::vector<std::string> have, spelled;  // the copy's columns, lower-cased and as the file writes them
        for (const std::string& c : Strings(db, "SELECT name FROM pragma_table_info(" + Literal(table) + ")", 0)) {
            have.push_back(Lower(c));
            spelled.push_back(c);
        }
        if (have.empty()) continue;  // the file has no such table
        std::vector<std::pair<std::string, std::vector<std::string>>> wanted;
        std::vector<std::string> key;
        for (const std::string& c : Strings(schema, "SELECT name FROM pragma_table_info(" + Literal(table) + ") WHERE pk > 0 ORDER BY pk", 0))
            key.push_back(Lower(c));
        if (key.size() == 1) {
            const std::vector<std::string> type =
                Strings(schema, "SELECT type FROM pragma_table_info(" + Literal(table) + ") WHERE pk > 0", 0);
            if (type.size() == 1 && Upper(type[0]) == "INTEGER") GiveTheSchemasKey(db, table, key[0]);
        }
        if (!key.empty()) wanted.emplace_back(table + "_key", key);
        for (const std::string& index : Strings(schema, "SELECT name FROM pragma_index_list(" + Literal(table) + ") WHERE origin = 'c'", 0)) {
            std::vector<std::string> columns;
            for (const std::string& c : Strings(schema, "SELECT name FROM pragma_index_info(" + Literal(index) + ") ORDER BY seqno", 0))
                columns.push_back(Lower(c));
            wanted.emplace_back(index, columns);
        }
        for (const auto& [name, columns] : wanted) {
            bool present = !columns.empty();
            for (const std::string& c : columns) present = present && std::find(have.begin(), have.end(), c) != have.end();
            if (!present) continue;
            // Served already when an index (or the key) starts with these columns.
            bool served = false;
            for (const auto& list : KeyLists(db, table))
                served = served || (list.size() >= columns.size() && std::equal(columns.begin(), columns.end(), list.begin()));
            if (served) continue;
            std::string cols;
            for (size_t k = 0; k < columns.size(); ++k) {
                const size_t at = static_cast<size_t>(std::find(have.begin(), have.end(), columns[k]) - have.begin());
                cols += (k ? ", " : "") + Quote(spelled[at].c_str());
            }
            const std::string on = " ON " + Quote(table.c_str()) + " (" + cols + ")";
            if (!Exec(db, "CREATE INDEX " + Quote(name.c_str()) + on)) Exec(db, "CREATE INDEX " + Quote((name + "_schema").c_str()) + on);
        }
    }
    sqlite3_close(schema);
}

// The child's exit code for a table it cannot copy whole; the reason is in target + ".error".
constexpr int kUnreadableTable = 6;

// The code page a Jet 3 file's header declares, as iconv names it; that of Chinese Windows when
// the header names none the system can convert.
std::string Jet3Charset(const MdbHandle* mdb) {
    if (mdb->f->code_page) {
        const std::string name = "CP" + std::to_string(mdb->f->code_page);
        const iconv_t probe = iconv_open("UTF-8", name.c_str());
        if (probe != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(probe);
            return name;
        }
    }
    return "CP936";
}

// The reader's text converters: Jet 3 text in its file's code page, later files' text as UTF-16
// (the reader's own takes it as UCS-2 and loses every character beyond U+FFFF).
void UseTheFilesEncoding(MdbHandle* mdb) {
    const std::string charset = mdb->f->jet_version == MDB_VER_JET3 ? Jet3Charset(mdb) : "UTF-16LE";
    const iconv_t in = iconv_open("UTF-8", charset.c_str());
    const iconv_t out = iconv_open(charset.c_str(), "UTF-8");
    const iconv_t none = reinterpret_cast<iconv_t>(-1);
    if (in == none || out == none) {
        if (in != none) iconv_close(in);
        if (out != none) iconv_close(out);
        return;
    }
    if (mdb->iconv_in != none) iconv_close(mdb->iconv_in);
    if (mdb->iconv_out != none) iconv_close(mdb->iconv_out);
    mdb->iconv_in = in;
    mdb->iconv_out = out;
}

// Runs in the child: writes every user table of the Access file into a new SQLite file, and the
// columns it leaves empty into target + ".notice".
int ImportInChild(const std::string& accessPath, const std::string& target) {
    MdbHandle* mdb = Mdb().open(accessPath.c_str(), MDB_NOFLAGS);
    if (!mdb) return 2;
    UseTheFilesEncoding(mdb);
    Mdb().set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    Mdb().set_boolean_fmt_numbers(mdb);
    Mdb().set_bind_size(mdb, 1 << 20);
    if (!Mdb().read_catalog(mdb, MDB_TABLE)) {
        Mdb().close(mdb);
        return 3;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        Mdb().close(mdb);
        return 4;
    }
    // The undo log is kept in memory: a new file's pages are never logged (there was nothing to
    // restore), so it costs next to nothing, and a failed statement and ROLLBACK TO undo what they
    // should: the first copy of a table whose rows break its key, a unique index they break, the
    // schema's key given to a keyless table whose ids repeat. Without a log SQLite undoes none of
    // it, and the copy's schema can be left broken.
    sqlite3_exec(db, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    bool ok = true;
    std::vector<std::string> unreadable;
    for (unsigned i = 0; ok && i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || Mdb().is_system_table(entry)) continue;
        if (std::string(entry->object_name).rfind("MSys", 0) == 0) continue;
        std::string problem;
        ok = ImportTable(mdb, entry, db, problem, unreadable);
        if (!problem.empty()) {
            std::ofstream(target + ".error", std::ios::binary | std::ios::trunc) << problem;
            sqlite3_close(db);
            Mdb().close(mdb);
            return kUnreadableTable;
        }
    }
    if (ok && !unreadable.empty()) {
        std::string notice;
        for (const std::string& column : unreadable) notice += (notice.empty() ? "" : "; ") + column;
        ok = static_cast<bool>(std::ofstream(target + ".notice", std::ios::binary | std::ios::trunc) << notice);
    }
    if (ok) AddProductIndexes(db, ProductIndexScript());
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    Mdb().close(mdb);
    return ok ? 0 : 5;
}

AccessImportNotice& NoticeSink() {
    static AccessImportNotice sink = nullptr;
    return sink;
}

void TellImportNotice(const CString& text) {
    if (NoticeSink()) NoticeSink()(text);
    else std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
}

std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string ReadSmallFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void SetProductIndexScript(const char* script) { ProductIndexScript() = script ? script : ""; }

void SetAccessImportNotice(AccessImportNotice notice) { NoticeSink() = notice; }

bool AddProductIndexesTo(const CString& sqlitePath) {
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open_v2(sqlitePath.ToUtf8().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (opened) AddProductIndexes(db, ProductIndexScript());
    return sqlite3_close(db) == SQLITE_OK && opened;
}

CString AccessCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    fs::path base;
    if (xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".cache";
    else base = fs::temp_directory_path();
    return CString::FromUtf8((base / "quarvelin" / "access").string());
}

CString ImportAccessFile(const CString& accessPath, const CString& source) {
    auto fail = [&](const CString& why) -> void { throw _com_error(E_FAIL, why, source); };
    std::error_code ec;
    const fs::path src = fs::absolute(fs::path(accessPath.ToUtf8()), ec);
    struct stat st {};
    if (::stat(src.c_str(), &st) != 0) fail(u"Could not find file '" + accessPath + u"'.");

    fs::path folder(AccessCacheFolder().ToUtf8());
    fs::create_directories(folder, ec);
    // A cache that cannot be written (a read-only home, say) gives way to the temporary folder.
    if (ec || ::access(folder.c_str(), W_OK) != 0) {
        folder = fs::temp_directory_path(ec) / ("quarvelin-access-" + std::to_string(::getuid()));
        fs::create_directories(folder, ec);
    }
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(Fnv1a(src.string())));
    const fs::path copy = folder / (std::string(key) + ".sqlite");
    const fs::path stampFile = folder / (std::string(key) + ".stamp");
    // The copy is made again when the file changes, and when the indexes it gets would differ.
    char indexes[17];
    std::snprintf(indexes, sizeof indexes, "%016llx", static_cast<unsigned long long>(Fnv1a(ProductIndexScript())));
    const std::string stamp = std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                              std::to_string(st.st_mtim.tv_nsec) + " schema keys " + indexes + " " + src.string();
    if (fs::exists(copy, ec) && ReadSmallFile(stampFile) == stamp) return CString::FromUtf8(copy.string());

    if (!MdbLibrary()) fail(u"Could not read file '" + accessPath + u"'.");
    const fs::path temp = folder / (std::string(key) + "." + std::to_string(::getpid()) + ".tmp");
    fs::remove(temp, ec);
    const pid_t pid = ::fork();
    if (pid < 0) fail(u"Could not read file '" + accessPath + u"'.");
    if (pid == 0) {
        ::alarm(kImportTimeLimit);
        // libmdb reports damaged pages on stderr; the caller reports the failure itself.
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) ::dup2(devnull, 2);
        ::_exit(ImportInChild(src.string(), temp.string()));
    }
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    const fs::path noticeFile = temp.string() + ".notice";
    const std::string notice = ReadSmallFile(noticeFile);
    fs::remove(noticeFile, ec);
    if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fs::remove(temp, ec);
        const fs::path errorFile = temp.string() + ".error";
        const std::string problem = ReadSmallFile(errorFile);
        fs::remove(errorFile, ec);
        // A copy of the file as it was before stands for it no longer either.
        fs::remove(copy, ec);
        fs::remove(stampFile, ec);
        if (waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == kUnreadableTable && !problem.empty())
            fail(u"Cannot read '" + accessPath + u"': " + CString::FromUtf8(problem) + u".");
        fail(u"Unrecognized database format '" + accessPath + u"'.");
    }
    fs::rename(temp, copy, ec);
    if (ec) {
        fs::remove(temp, ec);
        fail(u"Could not write the working copy of '" + accessPath + u"'.");
    }
    std::ofstream(stampFile, std::ios::binary | std::ios::trunc) << stamp;
    if (!notice.empty())
        TellImportNotice(u"Some columns of '" + accessPath + u"' cannot be read and are left empty: " + CString::FromUtf8(notice) + u".");
    return CString::FromUtf8(copy.string());
}

}  // namespace qv::db
