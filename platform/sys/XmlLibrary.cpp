#include "platform/sys/XmlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {

template <typename Fn>
bool Bind(void* library, const char* name, Fn* fn) {
    *fn = reinterpret_cast<Fn>(::dlsym(library, name));
    return *fn != nullptr;
}

const XmlApi* Load() {
    void* library = ::dlopen(QV_XML_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "XML library: %s\n", ::dlerror());
        return nullptr;
    }
    static XmlApi api;
    void (*initParser)() = nullptr;
    const bool all = Bind(library, "xmlAddChild", &api.xmlAddChild) &&
                     Bind(library, "xmlBufferContent", &api.xmlBufferContent) &&
                     Bind(library, "xmlBufferCreate", &api.xmlBufferCreate) &&
                     Bind(library, "xmlBufferFree", &api.xmlBufferFree) &&
                     Bind(library, "xmlBufferLength", &api.xmlBufferLength) &&
                     Bind(library, "xmlCopyDoc", &api.xmlCopyDoc) &&
                     Bind(library, "xmlCopyProp", &api.xmlCopyProp) &&
                     Bind(library, "xmlCtxtGetLastError", &api.xmlCtxtGetLastError) &&
                     Bind(library, "xmlCtxtReadMemory", &api.xmlCtxtReadMemory) &&
                     Bind(library, "xmlDocCopyNode", &api.xmlDocCopyNode) &&
                     Bind(library, "xmlDocDumpMemoryEnc", &api.xmlDocDumpMemoryEnc) &&
                     Bind(library, "xmlDocGetRootElement", &api.xmlDocGetRootElement) &&
                     Bind(library, "xmlFreeDoc", &api.xmlFreeDoc) &&
                     Bind(library, "xmlFreeNode", &api.xmlFreeNode) &&
                     Bind(library, "xmlFreeParserCtxt", &api.xmlFreeParserCtxt) &&
                     Bind(library, "xmlFreeTextReader", &api.xmlFreeTextReader) &&
                     Bind(library, "xmlNewDoc", &api.xmlNewDoc) &&
                     Bind(library, "xmlNewDocNode", &api.xmlNewDocNode) &&
                     Bind(library, "xmlNewDocProp", &api.xmlNewDocProp) &&
                     Bind(library, "xmlNewDocText", &api.xmlNewDocText) &&
                     Bind(library, "xmlNewParserCtxt", &api.xmlNewParserCtxt) &&
                     Bind(library, "xmlNodeAddContent", &api.xmlNodeAddContent) &&
                     Bind(library, "xmlNodeAddContentLen", &api.xmlNodeAddContentLen) &&
                     Bind(library, "xmlNodeDump", &api.xmlNodeDump) &&
                     Bind(library, "xmlNodeGetContent", &api.xmlNodeGetContent) &&
                     Bind(library, "xmlNodeListGetString", &api.xmlNodeListGetString) &&
                     Bind(library, "xmlNodeSetContent", &api.xmlNodeSetContent) &&
                     Bind(library, "xmlReadMemory", &api.xmlReadMemory) &&
                     Bind(library, "xmlReaderForMemory", &api.xmlReaderForMemory) &&
                     Bind(library, "xmlSaveClose", &api.xmlSaveClose) &&
                     Bind(library, "xmlSaveDoc", &api.xmlSaveDoc) &&
                     Bind(library, "xmlSaveToBuffer", &api.xmlSaveToBuffer) &&
                     Bind(library, "xmlSearchNsByHref", &api.xmlSearchNsByHref) &&
                     Bind(library, "xmlSetNsProp", &api.xmlSetNsProp) &&
                     Bind(library, "xmlSetTreeDoc", &api.xmlSetTreeDoc) &&
                     Bind(library, "xmlTextReaderCurrentNode", &api.xmlTextReaderCurrentNode) &&
                     Bind(library, "xmlTextReaderDepth", &api.xmlTextReaderDepth) &&
                     Bind(library, "xmlTextReaderExpand", &api.xmlTextReaderExpand) &&
                     Bind(library, "xmlTextReaderIsEmptyElement", &api.xmlTextReaderIsEmptyElement) &&
                     Bind(library, "xmlTextReaderNext", &api.xmlTextReaderNext) &&
                     Bind(library, "xmlTextReaderNodeType", &api.xmlTextReaderNodeType) &&
                     Bind(library, "xmlTextReaderRead", &api.xmlTextReaderRead) &&
                     Bind(library, "xmlUnlinkNode", &api.xmlUnlinkNode) &&
                     Bind(library, "xmlValidateName", &api.xmlValidateName) &&
                     Bind(library, "xmlXPathEvalExpression", &api.xmlXPathEvalExpression) &&
                     Bind(library, "xmlXPathFreeContext", &api.xmlXPathFreeContext) &&
                     Bind(library, "xmlXPathFreeObject", &api.xmlXPathFreeObject) &&
                     Bind(library, "xmlXPathNewContext", &api.xmlXPathNewContext) &&
                     Bind(library, "xmlInitParser", &initParser) &&
                     (api.freeHook = static_cast<xmlFreeFunc*>(::dlsym(library, "xmlFree"))) != nullptr;
    if (!all) {
        std::fprintf(stderr, "XML library: %s\n", ::dlerror());
        return nullptr;
    }
    // Once, before threads may parse at the same time, as libxml2 asks.
    initParser();
    return &api;  // stays loaded until the end
}

}  // namespace

const XmlApi* XmlLibrary() {
    static const XmlApi* const loaded = Load();
    return loaded;
}

const XmlApi& Xml() {
    const XmlApi* api = XmlLibrary();
    if (!api) {
        std::fprintf(stderr, "XML library missing: documents cannot be read or written\n");
        std::abort();
    }
    return *api;
}

}  // namespace qv
