#include "platform/office/DocumentFile.h"

#include "platform/base/CString.h"
#include "platform/office/WordWildcards.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace qv::office {

namespace {

std::u16string U16(const std::string& utf8) { return CString::FromUtf8(utf8).str(); }
std::string U8(const std::u16string& text) { return CString(text).ToUtf8(); }

// What Word finds as a character of its own in a run: tabs, breaks, reference marks, pictures,
// shapes and objects. A find never runs across one, so a replacement cannot move or swallow it.
bool IsFindStop(const xmlNode* node) {
    for (const char* name : {"tab", "ptab", "br", "cr", "footnoteReference", "endnoteReference", "annotationReference", "drawing",
                             "pict", "object", "sym", "AlternateContent"})
        if (IsElement(node, name)) return true;
    return false;
}

// The text nodes of one paragraph, in order, leaving out nested paragraphs (text boxes); a
// null entry stands for a find stop.
void CollectTexts(xmlNode* node, std::vector<xmlNode*>& out) {
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (IsElement(c, "p")) continue;
        if (IsElement(c, "t")) out.push_back(c);
        else if (IsElement(node, "r") && IsFindStop(c)) out.push_back(nullptr);
        else CollectTexts(c, out);
    }
}

void CollectParagraphs(xmlNode* node, std::vector<xmlNode*>& out) {
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (IsElement(c, "p")) out.push_back(c);
        CollectParagraphs(c, out);
    }
}

char16_t Fold(char16_t c) { return c < 0xD800 ? static_cast<char16_t>(std::towlower(static_cast<wint_t>(c))) : c; }

struct Match {
    std::size_t start, length;
    std::u16string replacement;
};

// A run of text between two find stops: its text nodes, their texts and where each begins in
// the whole, and the matches found in it.
struct Stretch {
    std::vector<xmlNode*> nodes;
    std::vector<std::u16string> texts;
    std::vector<std::size_t> starts;
    std::u16string all;
    std::vector<Match> matches;
};

// The steps a wildcard replace-all may take over one document: ample for placeholders over
// long documents, and a pattern that would need more is refused instead of hanging.
constexpr std::int64_t kWildcardWork = 40'000'000;

void SetText(xmlNode* t, const std::u16string& text) {
    qv::Xml().xmlNodeSetContent(t, nullptr);
    // A replacement may carry characters XML cannot hold (control characters of a catalogue
    // text): written, they would leave a document that nothing opens again.
    std::u16string kept;
    for (char16_t c : text)
        if ((c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && c != 0xFFFE && c != 0xFFFF) kept += c;
    const std::string utf8 = U8(kept);
    qv::Xml().xmlNodeAddContentLen(t, reinterpret_cast<const xmlChar*>(utf8.data()), static_cast<int>(utf8.size()));
    xmlNsPtr xmlNs = qv::Xml().xmlSearchNsByHref(t->doc, t, XML_XML_NAMESPACE);
    if (xmlNs) qv::Xml().xmlSetNsProp(t, xmlNs, BAD_CAST "space", BAD_CAST "preserve");
}

void FoldCase(std::u16string& text) {
    for (char16_t& c : text) c = Fold(c);
}

// What a replace looks for and puts in its place, and the work a wildcard search has left.
struct Search {
    const WordWildcard& pattern;
    const FindOptions& options;
    const std::u16string& folded;  // the text sought, folded unless case matters
    const std::u16string& replaceWith;
    std::int64_t& budget;
};

// The matches in one stretch's text; false, with the reason in error, when a wildcard search
// needs more work than the budget leaves.
bool FindMatches(Stretch& s, const Search& search, std::string& error) {
    if (search.options.wildcards) {
        WordWildcard::Match m;
        for (std::size_t from = 0;;) {
            const auto result = search.pattern.Find(s.all, from, m, search.budget);
            if (result == WordWildcard::Result::OverBudget) {
                error = "the wildcard search needs more work than this document allows; nothing was replaced";
                return false;
            }
            if (result == WordWildcard::Result::NotFound) break;
            s.matches.push_back({m.start, m.end - m.start, WordWildcard::Expand(search.replaceWith, s.all, m)});
            from = m.end;
        }
        return true;
    }
    std::u16string hay = s.all;
    if (!search.options.matchCase) FoldCase(hay);
    const std::u16string& folded = search.folded;
    for (std::size_t pos = hay.find(folded); pos != std::u16string::npos; pos = hay.find(folded, pos + folded.size()))
        s.matches.push_back({pos, folded.size(), search.replaceWith});
    return true;
}

// The stretches of one paragraph that hold matches, counted all and kept up to the limit (a
// negative limit keeps all).
bool FindInParagraph(xmlNode* p, const Search& search, int& count, int& limit, std::vector<Stretch>& stretches, std::string& error) {
    std::vector<xmlNode*> nodes;
    CollectTexts(p, nodes);
    nodes.push_back(nullptr);
    Stretch s;
    for (xmlNode* n : nodes) {
        if (n) {
            s.starts.push_back(s.all.size());
            s.texts.push_back(U16(TextOf(n)));
            s.all += s.texts.back();
            s.nodes.push_back(n);
            continue;
        }
        if (s.nodes.empty()) continue;
        if (!FindMatches(s, search, error)) return false;
        count += static_cast<int>(s.matches.size());
        if (limit >= 0) {
            if (static_cast<int>(s.matches.size()) > limit) s.matches.resize(static_cast<std::size_t>(limit));
            limit -= static_cast<int>(s.matches.size());
        }
        if (!s.matches.empty()) stretches.push_back(std::move(s));
        s = Stretch();
    }
    return true;
}

// The run each match's replacement goes into: the one where the match starts, an empty run
// just there first.
std::vector<std::size_t> MatchHomes(const Stretch& s) {
    const std::vector<Match>& matches = s.matches;
    std::vector<std::size_t> home(matches.size());
    for (std::size_t m = 0, k = 0; m < matches.size(); ++m) {
        while (k + 1 < s.nodes.size()) {
            const std::size_t b = s.starts[k], e = b + s.texts[k].size();
            if (e > matches[m].start || (b == e && b == matches[m].start)) break;
            ++k;
        }
        home[m] = k;
    }
    return home;
}

// Each run is written once, whatever number of matches it holds; the matched text is cut out
// of every run it covers.
void ApplyMatches(Stretch& s) {
    const std::vector<Match>& matches = s.matches;
    const std::vector<std::size_t> home = MatchHomes(s);
    std::size_t first = 0;  // the first match that ends after the run's start
    for (std::size_t k = 0; k < s.nodes.size(); ++k) {
        const std::size_t b = s.starts[k], e = b + s.texts[k].size();
        while (first < matches.size() && matches[first].start + matches[first].length <= b) ++first;
        std::u16string t;
        std::size_t cursor = b;
        bool changed = false;
        for (std::size_t m = first; m < matches.size() && (matches[m].start < e || home[m] == k); ++m) {
            const std::size_t cutFrom = std::max(matches[m].start, b), cutTo = std::min(matches[m].start + matches[m].length, e);
            if (cutFrom > cursor) t.append(s.texts[k], cursor - b, cutFrom - cursor);
            if (home[m] == k) t += matches[m].replacement;
            cursor = std::max(cursor, cutTo);
            changed = true;
        }
        if (!changed) continue;
        if (cursor < e) t.append(s.texts[k], cursor - b, e - cursor);
        if (t != s.texts[k]) SetText(s.nodes[k], t);
    }
}

}  // namespace

// Main part first, then the others in name order (headers, footers).
std::vector<xmlDoc*> Document::PartsInOrder() const {
    std::vector<xmlDoc*> docs{m_parts.at(m_mainPart).get()};
    for (auto& [name, d] : m_parts)
        if (name != m_mainPart) docs.push_back(d.get());
    return docs;
}

std::shared_ptr<Document> Document::Load(const std::string& nativePath, std::string& error) {
    auto doc = std::make_shared<Document>();
    if (!ReadPackage(nativePath, doc->m_package, error)) return nullptr;
    const Package& pkg = doc->m_package;
    if (!ReadMainPartName(pkg, doc->m_mainPart, error)) return nullptr;
    auto main = pkg.find(doc->m_mainPart);
    if (doc->m_mainPart.empty() || main == pkg.end()) {
        error = "not a document: the package has no main part";
        return nullptr;
    }
    auto types = pkg.find("[Content_Types].xml");
    if (types != pkg.end() && types->second.find("wordprocessingml.template.main") != std::string::npos) doc->fromTemplate = true;
    XmlDocPtr body = ParseXml(main->second, doc->m_mainPart, error);
    if (!body) return nullptr;
    if (!IsElement(qv::Xml().xmlDocGetRootElement(body.get()), "document")) {
        error = "not a word-processing document";
        return nullptr;
    }
    doc->m_parts[doc->m_mainPart] = std::move(body);
    const std::string mp = doc->m_mainPart;
    const std::string relsName = RelsPartName(mp);
    if (pkg.count(relsName)) {
        XmlDocPtr r = ParseXml(pkg.at(relsName), relsName, error);
        if (!r) return nullptr;
        for (xmlNode* rel : Children(qv::Xml().xmlDocGetRootElement(r.get()), "Relationship")) {
            const std::string type = Attr(rel, "Type");
            if (Attr(rel, "TargetMode") == "External" || !(type.ends_with("/header") || type.ends_with("/footer"))) continue;
            const std::string part = ResolvePartTarget(mp, Attr(rel, "Target"));
            if (!pkg.count(part) || doc->m_parts.count(part)) continue;
            XmlDocPtr x = ParseXml(pkg.at(part), part, error);
            if (!x) return nullptr;
            doc->m_parts[part] = std::move(x);
        }
    }
    return doc;
}

int Document::Replace(const std::u16string& find, const std::u16string& replaceWith, const FindOptions& options, int limit, std::string& error) {
    if (find.empty()) return 0;
    WordWildcard pattern;
    if (options.wildcards && !pattern.Compile(find, error)) return -1;
    std::int64_t budget = kWildcardWork;
    std::u16string folded = find;
    if (!options.matchCase) FoldCase(folded);
    const Search search{pattern, options, folded, replaceWith, budget};

    // Every match is found before anything changes: a search refused half-way leaves the
    // document as it was.
    std::vector<Stretch> stretches;
    int count = 0;
    for (xmlDoc* d : PartsInOrder()) {
        std::vector<xmlNode*> paragraphs;
        CollectParagraphs(qv::Xml().xmlDocGetRootElement(d), paragraphs);
        for (xmlNode* p : paragraphs)
            if (!FindInParagraph(p, search, count, limit, stretches, error)) return -1;
    }
    for (Stretch& s : stretches) ApplyMatches(s);
    return count;
}

std::u16string Document::Text() const {
    std::u16string out;
    for (xmlDoc* d : PartsInOrder()) {
        std::vector<xmlNode*> paragraphs;
        CollectParagraphs(qv::Xml().xmlDocGetRootElement(d), paragraphs);
        for (xmlNode* p : paragraphs) {
            std::vector<xmlNode*> nodes;
            CollectTexts(p, nodes);
            for (xmlNode* n : nodes)
                if (n) out += U16(TextOf(n));
            out += u'\n';
        }
    }
    return out;
}

bool Document::Save(const std::string& nativePath, std::string& error) const {
    Package pkg = m_package;
    for (const auto& [name, d] : m_parts) pkg[name] = SerializeXml(d.get());
    auto types = pkg.find("[Content_Types].xml");
    if (types != pkg.end()) {
        std::string& t = types->second;
        const std::string from = "wordprocessingml.template.main+xml", to = "wordprocessingml.document.main+xml";
        for (std::size_t p = t.find(from); p != std::string::npos; p = t.find(from, p + to.size())) t.replace(p, from.size(), to);
    }
    return WritePackage(nativePath, pkg, error);
}

}  // namespace qv::office
