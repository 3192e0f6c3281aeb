// A word-processing document (.docx, .dotx) as the object model works on it: the package kept
// whole, the body, headers and footers parsed, and find-and-replace-all over their paragraphs,
// where a found text may span several runs (each run keeps its formatting).
#pragma once

#include "platform/office/OfficeXml.h"
#include "platform/office/OfficeZip.h"

#include <map>
#include <memory>
#include <string>

namespace qv::office {

struct FindOptions {
    bool matchCase = false;
    // Word's wildcard syntax: ? one character, * any text (shortest), @ one or more of the
    // previous, {n,m} counts, [abc] [a-z] [!x] sets, ( ) groups, < > word edges, \ escapes.
    // A wildcard search matches case as typed, as Word's does.
    bool wildcards = false;
};

class Document {
public:
    static std::shared_ptr<Document> Load(const std::string& nativePath, std::string& error);
    // Replaces the first limit matches (every match for a negative limit, none for 0) in the
    // paragraphs in order; returns the number of matches found (all of them), -1 (with error)
    // for a wildcard pattern that cannot be used.
    int Replace(const std::u16string& find, const std::u16string& replaceWith, const FindOptions& options, int limit, std::string& error);
    int ReplaceAll(const std::u16string& find, const std::u16string& replaceWith, const FindOptions& options, std::string& error) {
        return Replace(find, replaceWith, options, -1, error);
    }
    // The paragraphs' texts, one line each (body, then headers and footers).
    std::u16string Text() const;
    // Writes the document as a .docx package (a template's content type becomes a document's).
    bool Save(const std::string& nativePath, std::string& error) const;

    bool fromTemplate = false;

private:
    Package m_package;
    std::map<std::string, XmlDocPtr> m_parts;  // body, headers and footers
    std::string m_mainPart;
};

}  // namespace qv::office
