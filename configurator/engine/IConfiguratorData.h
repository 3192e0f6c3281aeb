// The product database as the configurator engine reads it. The engine is handed one by its
// page and never reaches a database on its own, so the engine builds and runs without the pages,
// the browser or the application, and tests or benchmarks can hand it any database they like.
//
// All three reads answer as the database layer does: the number of rows (0 when none), -1 when
// the statement failed.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CUIIValueTable;

class IConfiguratorData {
public:
    virtual ~IConfiguratorData() = default;

    // Every row of the statement.
    virtual int Query(const CString& sql, CUIIValueTable& table) = 0;
    // The first column of every row.
    virtual int QueryValues(const CString& sql, CStringArray* out) = 0;
    // The first cell of the first row.
    virtual int QueryValue(const CString& sql, CString* out) = 0;

    // The engine brackets the reads of one user action (a click, opening a page) with these;
    // batches may nest, and only the outermost pair counts. A database may hold one read
    // transaction or keep its prepared statements for the batch; the reads give the same
    // answers either way. The default does nothing.
    virtual void BeginReadBatch() {}
    virtual void EndReadBatch() {}
};

// One read batch for the lifetime of the object (nothing when data is null).
class CConfiguratorReadBatch {
public:
    explicit CConfiguratorReadBatch(IConfiguratorData* data) : m_data(data) {
        if (m_data) m_data->BeginReadBatch();
    }
    ~CConfiguratorReadBatch() {
        if (m_data) m_data->EndReadBatch();
    }
    CConfiguratorReadBatch(const CConfiguratorReadBatch&) = delete;
    CConfiguratorReadBatch& operator=(const CConfiguratorReadBatch&) = delete;

private:
    IConfiguratorData* m_data;
};
