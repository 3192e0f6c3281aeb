// The XML document model: any bytes, as text or as a file, load or are refused; a loaded document
// can be walked, selected in and saved and loaded again; and no load ever reads another file
// (an external entity naming a file beside the document brings nothing of it in).
#include "platform/db/ComError.h"
#include "platform/xml/XmlDom.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr char kSecret[] = "QV-SECRET-MARKER";

void Check(const CString& text) {
    if (text.Find(CString::FromUtf8(kSecret)) >= 0) fuzz::Fail("a document brought in the content of another file");
}

void Walk(IXMLDOMDocument* doc) {
    IXMLDOMNodePtr root(doc->GetdocumentElement());
    if (!root) return;
    Check(doc->Getxml());
    IXMLDOMNodeListPtr all(root->selectNodes(u"//node()"));
    for (long i = 0; i < all->Getlength() && i < 200; ++i) {
        IXMLDOMNodePtr node(all->Getitem(i));
        Check(node->Gettext());
        (void)node->GetnodeName();
        (void)node->GetnodeTypeString();
        if (node->GetnodeType() == NODE_ELEMENT) {
            IXMLDOMNamedNodeMapPtr attributes(node->Getattributes());
            for (long a = 0; attributes && a < attributes->Getlength(); ++a) {
                IXMLDOMNodePtr attribute(attributes->Getitem(a));
                Check(attribute->Gettext());
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto dir = fuzz::FreshFolder();
    fuzz::WriteBytes(dir / "secret.txt", kSecret);
    fuzz::WriteBytes(dir / "doc.xml", bytes);
    try {
        IXMLDOMDocumentPtr fromText(new IXMLDOMDocument());
        if (fromText->loadXML(fuzz::Text(bytes))) Walk(fromText.GetInterfacePtr());
        IXMLDOMDocumentPtr fromFile(new IXMLDOMDocument());
        if (fromFile->load(CString::FromUtf8((dir / "doc.xml").string()))) {
            Walk(fromFile.GetInterfacePtr());
            const CString copy = CString::FromUtf8((dir / "copy.xml").string());
            fromFile->save(copy);
            IXMLDOMDocumentPtr again(new IXMLDOMDocument());
            if (!again->load(copy)) fuzz::Fail("a saved document does not load again");
        }
    } catch (const _com_error&) {
        // A refusal with an error is a defined result.
    }
    return 0;
}
