// The Jet statement rewrite: any statement text gives a result, without a crash or a hang, and a
// statement with nothing to rewrite passes unchanged.
#include "platform/db/JetSql.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString statement = fuzz::Text(std::string_view(reinterpret_cast<const char*>(data), size));
    const CString rewritten = qv::db::RewriteJetSql(statement);
    // Names made of x, y and z, numbers and commas have nothing of the dialect in them (no
    // keyword such as True is spelt with those letters).
    bool plain = true;
    for (int i = 0; i < statement.GetLength(); ++i) {
        const char16_t c = statement[i];
        plain = plain && ((c >= u'x' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' || c == u',' || c == u'_');
    }
    if (plain && rewritten != statement) fuzz::Fail("a plain statement was rewritten");
    return 0;
}
