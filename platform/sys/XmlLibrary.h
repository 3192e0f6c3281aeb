// libxml2, loaded when the first XML is parsed or made. It brings ICU and liblzma, and only the
// XML document model and Office documents use it: no plain start does.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

namespace qv {

// The functions of libxml2 that are called, under libxml2's names.
struct XmlApi {
    decltype(&::xmlAddChild) xmlAddChild = nullptr;
    decltype(&::xmlBufferContent) xmlBufferContent = nullptr;
    decltype(&::xmlBufferCreate) xmlBufferCreate = nullptr;
    decltype(&::xmlBufferFree) xmlBufferFree = nullptr;
    decltype(&::xmlBufferLength) xmlBufferLength = nullptr;
    decltype(&::xmlCopyDoc) xmlCopyDoc = nullptr;
    decltype(&::xmlCopyProp) xmlCopyProp = nullptr;
    decltype(&::xmlCtxtGetLastError) xmlCtxtGetLastError = nullptr;
    decltype(&::xmlCtxtReadMemory) xmlCtxtReadMemory = nullptr;
    decltype(&::xmlDocCopyNode) xmlDocCopyNode = nullptr;
    decltype(&::xmlDocDumpMemoryEnc) xmlDocDumpMemoryEnc = nullptr;
    decltype(&::xmlDocGetRootElement) xmlDocGetRootElement = nullptr;
    decltype(&::xmlFreeDoc) xmlFreeDoc = nullptr;
    decltype(&::xmlFreeNode) xmlFreeNode = nullptr;
    decltype(&::xmlFreeParserCtxt) xmlFreeParserCtxt = nullptr;
    decltype(&::xmlFreeTextReader) xmlFreeTextReader = nullptr;
    decltype(&::xmlNewDoc) xmlNewDoc = nullptr;
    decltype(&::xmlNewDocNode) xmlNewDocNode = nullptr;
    decltype(&::xmlNewDocProp) xmlNewDocProp = nullptr;
    decltype(&::xmlNewDocText) xmlNewDocText = nullptr;
    decltype(&::xmlNewParserCtxt) xmlNewParserCtxt = nullptr;
    decltype(&::xmlNodeAddContent) xmlNodeAddContent = nullptr;
    decltype(&::xmlNodeAddContentLen) xmlNodeAddContentLen = nullptr;
    decltype(&::xmlNodeDump) xmlNodeDump = nullptr;
    decltype(&::xmlNodeGetContent) xmlNodeGetContent = nullptr;
    decltype(&::xmlNodeListGetString) xmlNodeListGetString = nullptr;
    decltype(&::xmlNodeSetContent) xmlNodeSetContent = nullptr;
    decltype(&::xmlReadMemory) xmlReadMemory = nullptr;
    decltype(&::xmlReaderForMemory) xmlReaderForMemory = nullptr;
    decltype(&::xmlSaveClose) xmlSaveClose = nullptr;
    decltype(&::xmlSaveDoc) xmlSaveDoc = nullptr;
    decltype(&::xmlSaveToBuffer) xmlSaveToBuffer = nullptr;
    decltype(&::xmlSearchNsByHref) xmlSearchNsByHref = nullptr;
    decltype(&::xmlSetNsProp) xmlSetNsProp = nullptr;
    decltype(&::xmlSetTreeDoc) xmlSetTreeDoc = nullptr;
    decltype(&::xmlTextReaderCurrentNode) xmlTextReaderCurrentNode = nullptr;
    decltype(&::xmlTextReaderDepth) xmlTextReaderDepth = nullptr;
    decltype(&::xmlTextReaderExpand) xmlTextReaderExpand = nullptr;
    decltype(&::xmlTextReaderIsEmptyElement) xmlTextReaderIsEmptyElement = nullptr;
    decltype(&::xmlTextReaderNext) xmlTextReaderNext = nullptr;
    decltype(&::xmlTextReaderNodeType) xmlTextReaderNodeType = nullptr;
    decltype(&::xmlTextReaderRead) xmlTextReaderRead = nullptr;
    decltype(&::xmlUnlinkNode) xmlUnlinkNode = nullptr;
    decltype(&::xmlValidateName) xmlValidateName = nullptr;
    decltype(&::xmlXPathEvalExpression) xmlXPathEvalExpression = nullptr;
    decltype(&::xmlXPathFreeContext) xmlXPathFreeContext = nullptr;
    decltype(&::xmlXPathFreeObject) xmlXPathFreeObject = nullptr;
    decltype(&::xmlXPathNewContext) xmlXPathNewContext = nullptr;
    // libxml2's deallocator for the texts and buffers it hands out (its hook, read at each call).
    xmlFreeFunc* freeHook = nullptr;
    void Free(void* p) const { (*freeHook)(p); }
};

// libxml2 loaded and initialised (once, whichever thread asks first); null when it cannot be
// loaded.
const XmlApi* XmlLibrary();

// The loaded library, for code that has had XmlLibrary() answer; ends the program with a message
// when it cannot be loaded.
const XmlApi& Xml();

}  // namespace qv
