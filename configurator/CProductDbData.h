// The configurator engine's reads, answered by a product database of the data layer (the
// program's own g_adoServer unless another is given). The pages hand it to their engine.
#pragma once

#include "configurator/engine/IConfiguratorData.h"

class CADOServer;

class CProductDbData : public IConfiguratorData {
public:
    // db null: g_adoServer.
    explicit CProductDbData(CADOServer* db = nullptr);

    int Query(const CString& sql, CUIIValueTable& table) override;
    int QueryValues(const CString& sql, CStringArray* out) override;
    int QueryValue(const CString& sql, CString* out) override;
    // One read transaction for the batch (CADOServer::BeginReadBatch).
    void BeginReadBatch() override;
    void EndReadBatch() override;

private:
    CADOServer* m_db;
};
