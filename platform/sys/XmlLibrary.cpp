/*
 * Binds the libxml2 functions the program calls from a library opened on first use, and hands them
 * out through one shared table. XmlLibrary runs Load once through a function-local static, so the
 * library is opened, every symbol bound and the parser initialised a single time, whichever thread
 * asks first. Later calls return the same pointer, or null on every call if loading failed. Xml
 * wraps that for callers that cannot go on without the library, ending the process instead of
 * returning null.
 */
#include "platform/sys/XmlLibrary.h"

#include "platform/base/LoadOnDemand.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {

// Returns the filled table, or null when the library cannot be opened or any one symbol is
// missing. The table is a function-local static, so the pointer handed out stays valid after the
// call returns.
const XmlApi* Load() {
    void* library = OpenLibraryOnDemand(QV_XML_LIBRARY, "XML library");
    if (!library) return nullptr;
    static XmlApi api;
    void (*initParser)() = nullptr;
    // The chain of && stops at the first symbol that does not bind, so all turns false and no
    // partly filled table is returned. xmlInitParser goes into a local because it is called only
    // here. xmlFree is read with dlsym as the address of libxml2's hook variable, not a function,
    // hence the cast to xmlFreeFunc*.
    const bool all = BindSymbol(library, "xmlAddChild", &api.xmlAddChild) &&
                     BindSymbol(library, "xmlBufferContent", &api.xmlBufferContent) &&
                     BindSymbol(library, "xmlBufferCreate", &api.xmlBufferCreate) &&
                     BindSymbol(library, "xmlBufferFree", &api.xmlBufferFree) &&
                     BindSymbol(library, "xmlBufferLength", &api.xmlBufferLength) &&
                     BindSymbol(library, "xmlCopyDoc", &api.xmlCopyDoc) &&
                     BindSymbol(library, "xmlCopyProp", &api.xmlCopyProp) &&
                     BindSymbol(library, "xmlCtxtGetLastError", &api.xmlCtxtGetLastError) &&
                     BindSymbol(library, "xmlCtxtReadMemory", &api.xmlCtxtReadMemory) &&
                     BindSymbol(library, "xmlDocCopyNode", &api.xmlDocCopyNode) &&
                     BindSymbol(library, "xmlDocDumpMemoryEnc", &api.xmlDocDumpMemoryEnc) &&
                     BindSymbol(library, "xmlDocGetRootElement", &api.xmlDocGetRootElement) &&
                     BindSymbol(library, "xmlFreeDoc", &api.xmlFreeDoc) &&
                     BindSymbol(library, "xmlFreeNode", &api.xmlFreeNode) &&
                     BindSymbol(library, "xmlFreeParserCtxt", &api.xmlFreeParserCtxt) &&
                     BindSymbol(library, "xmlFreeTextReader", &api.xmlFreeTextReader) &&
                     BindSymbol(library, "xmlNewDoc", &api.xmlNewDoc) &&
                     BindSymbol(library, "xmlNewDocNode", &api.xmlNewDocNode) &&
                     BindSymbol(library, "xmlNewDocProp", &api.xmlNewDocProp) &&
                     BindSymbol(library, "xmlNewDocText", &api.xmlNewDocText) &&
                     BindSymbol(library, "xmlNewParserCtxt", &api.xmlNewParserCtxt) &&
                     BindSymbol(library, "xmlNodeAddContent", &api.xmlNodeAddContent) &&
                     BindSymbol(library, "xmlNodeAddContentLen", &api.xmlNodeAddContentLen) &&
                     BindSymbol(library, "xmlNodeDump", &api.xmlNodeDump) &&
                     BindSymbol(library, "xmlNodeGetContent", &api.xmlNodeGetContent) &&
                     BindSymbol(library, "xmlNodeListGetString", &api.xmlNodeListGetString) &&
                     BindSymbol(library, "xmlNodeSetContent", &api.xmlNodeSetContent) &&
                     BindSymbol(library, "xmlReadMemory", &api.xmlReadMemory) &&
                     BindSymbol(library, "xmlReaderForMemory", &api.xmlReaderForMemory) &&
                     BindSymbol(library, "xmlSaveClose", &api.xmlSaveClose) &&
                     BindSymbol(library, "xmlSaveDoc", &api.xmlSaveDoc) &&
                     BindSymbol(library, "xmlSaveToBuffer", &api.xmlSaveToBuffer) &&
                     BindSymbol(library, "xmlSearchNsByHref", &api.xmlSearchNsByHref) &&
                     BindSymbol(library, "xmlSetNsProp", &api.xmlSetNsProp) &&
                     BindSymbol(library, "xmlSetTreeDoc", &api.xmlSetTreeDoc) &&
                     BindSymbol(library, "xmlTextReaderCurrentNode", &api.xmlTextReaderCurrentNode) &&
                     BindSymbol(library, "xmlTextReaderDepth", &api.xmlTextReaderDepth) &&
                     BindSymbol(library, "xmlTextReaderExpand", &api.xmlTextReaderExpand) &&
                     BindSymbol(library, "xmlTextReaderIsEmptyElement", &api.xmlTextReaderIsEmptyElement) &&
                     BindSymbol(library, "xmlTextReaderNext", &api.xmlTextReaderNext) &&
                     BindSymbol(library, "xmlTextReaderNodeType", &api.xmlTextReaderNodeType) &&
                     BindSymbol(library, "xmlTextReaderRead", &api.xmlTextReaderRead) &&
                     BindSymbol(library, "xmlUnlinkNode", &api.xmlUnlinkNode) &&
                     BindSymbol(library, "xmlValidateName", &api.xmlValidateName) &&
                     BindSymbol(library, "xmlXPathEvalExpression", &api.xmlXPathEvalExpression) &&
                     BindSymbol(library, "xmlXPathFreeContext", &api.xmlXPathFreeContext) &&
                     BindSymbol(library, "xmlXPathFreeObject", &api.xmlXPathFreeObject) &&
                     BindSymbol(library, "xmlXPathNewContext", &api.xmlXPathNewContext) &&
                     BindSymbol(library, "xmlInitParser", &initParser) &&
                     (api.freeHook = static_cast<xmlFreeFunc*>(::dlsym(library, "xmlFree"))) != nullptr;
    // Load runs only once, so the failure is reported once and callers of XmlLibrary then see null
    // on every call.
    if (!all) {
        ReportLibraryFailure("XML library");
        return nullptr;
    }
    // Once, before threads may parse at the same time, as libxml2 asks.
    initParser();
    return &api;  // stays loaded until the end
}

}  // namespace

// The static's initialisation is one-time and thread-safe by the language's rules, so concurrent
// first calls wait for a single Load. A failed load is kept as null and never retried.
const XmlApi* XmlLibrary() {
    static const XmlApi* const loaded = Load();
    return loaded;
}

// abort ends the process without unwinding, so no caller ever receives a reference made from a
// null pointer.
const XmlApi& Xml() {
    const XmlApi* api = XmlLibrary();
    if (!api) {
        std::fprintf(stderr, "XML library missing: documents cannot be read or written\n");
        std::abort();
    }
    return *api;
}

}  // namespace qv
