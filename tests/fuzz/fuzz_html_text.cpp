// The HTML text model: any bytes, with any declared charset, parse to a defined model whose
// links are those of its runs.
#include "platform/controls/HtmlTextModel.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string charset = in.ConsumeRandomLengthString(12);
    const std::string page = in.ConsumeRemainingBytesAsString();
    qv::HtmlTextModel model;
    model.Parse(page, charset);
    (void)model.Text();
    for (const qv::HtmlRun& run : model.Runs())
        if (run.link < -1 || run.link >= static_cast<int>(model.Links().size())) fuzz::Fail("a run names a link that is not there");
    if (model.BodyHtml().IsEmpty()) fuzz::Fail("a page without a body");
    qv::HtmlTextModel again;
    again.ParseText(model.InnerHtml());
    return 0;
}
